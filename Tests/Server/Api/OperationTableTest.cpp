// The operation table against itself and against what the server does with
// each row: the parameters it names are the ones its handler reads, it takes
// no more, and a row marked as only reading changes nothing.
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Server/Api/Api.h"
#include "Server/ServerFixture.h"

namespace ServerTest {

using Server::Api;

TEST(OperationTableTest, EveryPathIsOneOperationAndEveryHandlerOneRow) {
    std::vector<const Api::Operation*> rows;
    for (const Api::Operation& operation : Api::operations()) {
        rows.push_back(&operation);
    }
    ASSERT_FALSE(rows.empty());
    for (const Api::Operation* row : rows) {
        const std::string path = row->path;
        SCOPED_TRACE(path);
        EXPECT_EQ(path.compare(0, 4, "api/"), 0);
        EXPECT_EQ(path.back(), '/');
        EXPECT_EQ(path.find("//"), std::string::npos);
        EXPECT_NE(row->handler, nullptr);
        // Paths are looked up by prefix: one that begins another would take its calls.
        for (const Api::Operation* other : rows) {
            if (other != row) {
                EXPECT_NE(path.compare(0, std::string(other->path).size(), other->path), 0) << other->path;
                EXPECT_NE(other->handler, row->handler) << other->path;
            }
        }
        EXPECT_LE(row->params.count, Api::Params::MAX);
        std::set<std::string> names;
        for (size_t i = 0; i < row->params.count && i < Api::Params::MAX; ++i) {
            ASSERT_NE(row->params.names[i], nullptr);
            EXPECT_NE(std::string(row->params.names[i]), "");
            EXPECT_TRUE(names.insert(row->params.names[i]).second) << row->params.names[i];
        }
    }
}

class OperationTableCallTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        mConfig.filesDir = mDir + "/files";
        std::filesystem::create_directories(mConfig.filesDir);
        std::ofstream(mConfig.filesDir + "/notice.bin") << "notice";
        startServer();
        mPlayer = signup("owner");
        // A valid value for each parameter name of the table.
        mValues = {
            {"app_code", text(mConfig.appCode)},
            {"name", text("tabler")},
            {"uuid", text(mPlayer.uuid)},
            {"index", "1"},
            {"value", "5"},
            {"text", text("hello")},
            {"file", text("notice.bin")},
            {"score", "980"},
            {"distance", "678"},
            {"kills", "9"},
            {"combo", "4"},
            {"hero", text("3")},
            // Not played: this server requires no replays.
            {"replay", "UgE-"},
            {"type", "1"},
            {"offset", "0"},
            {"count", "10"},
            {"amount", "1"},
            {"reason", text("revive")},
        };
    }

    // The row called with these values, by its method.
    Answer call(const Api::Operation& row, const std::vector<std::string>& values) {
        std::string target = std::string(Api::BASE_PATH) + row.path;
        if (row.method == Api::Method::GET) {
            for (const std::string& value : values) {
                target += value + "/";
            }
            return get(target, mPlayer.cookie);
        }
        std::string body;
        for (size_t i = 0; i < values.size(); ++i) {
            body += (i == 0 ? "param" : "&param") + std::to_string(i) + "=" + values[i];
        }
        return post(target, body, mPlayer.cookie);
    }

    Player mPlayer;
    std::map<std::string, std::string> mValues;
};

TEST_F(OperationTableCallTest, EachRowTakesItsNamedParametersAndNoOthers) {
    for (const Api::Operation& row : Api::operations()) {
        SCOPED_TRACE(row.path);
        std::vector<std::string> values;
        for (size_t i = 0; i < row.params.count; ++i) {
            auto value = mValues.find(row.params.names[i]);
            ASSERT_NE(value, mValues.end()) << "no test value for " << row.params.names[i];
            values.push_back(value->second);
        }
        std::string before = snapshot();
        Answer whole = call(row, values);
        EXPECT_EQ(whole.result(), 0) << whole.body;
        if (row.access == Api::Access::READS) {
            EXPECT_EQ(snapshot(), before);
        }
        std::vector<std::string> more = values;
        more.push_back("1");
        EXPECT_EQ(call(row, more).result(), -12);
        // Optional ones may be left out; without the last one the handler
        // needs, the call fails.
        for (size_t i = 0; i < row.params.optional; ++i) {
            values.pop_back();
            EXPECT_EQ(call(row, values).result(), 0) << "without " << row.params.names[values.size()];
        }
        if (!values.empty()) {
            values.pop_back();
            EXPECT_NE(call(row, values).result(), 0);
        }
    }
}

}  // namespace ServerTest
