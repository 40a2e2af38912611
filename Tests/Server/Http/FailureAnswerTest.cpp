// What no route or operation takes is told apart by its HTTP status (404 for
// no such path, 405 with Allow for a method it is not called by), in the one
// body the game reads as a failed exchange; an operation's own answers stay.
#include <string>

#include "Server/ServerFixture.h"

namespace ServerTest {

class FailureAnswerTest : public ServerFixture {
protected:
    httplib::Result send(const std::string& method, const std::string& path) {
        if (method == "GET") {
            return mpClient->Get(path.c_str());
        }
        if (method == "HEAD") {
            return mpClient->Head(path.c_str());
        }
        if (method == "POST") {
            return mpClient->Post(path.c_str(), "", "application/x-www-form-urlencoded");
        }
        if (method == "PUT") {
            return mpClient->Put(path.c_str(), "", "application/x-www-form-urlencoded");
        }
        return mpClient->Delete(path.c_str());
    }
};

TEST_F(FailureAnswerTest, NoRouteIs404AndAWrongMethodIs405WithAllow) {
    struct Case {
        const char* label;
        const char* method;
        std::string path;
        int status;
        const char* allow;  // "" when the answer carries no Allow
        int result;
    };
    const Case cases[] = {
        {"NoRoute", "GET", "/nowhere", 404, "", -3},
        {"NoRouteByPost", "POST", "/nowhere", 404, "", -3},
        {"Ping", "GET", "/ping", 200, "", 0},
        {"PingByPost", "POST", "/ping", 405, "GET", -3},
        {"PingByDelete", "DELETE", "/ping", 405, "GET", -3},
        {"ApiWithoutOperation", "GET", "/orvanesystem/", 404, "", -3},
        {"NoOperation", "GET", path("api/gamers/delete/", {"1"}), 404, "", -3},
        {"OperationPathLonger", "GET", "/orvanesystem/api/utils/nowtimes/", 404, "", -3},
        {"GetOperationByPost", "POST", path("api/utils/nowtime/"), 405, "GET", -3},
        {"GetOperationByPut", "PUT", path("api/gamers/getcounter/", {"1"}), 405, "GET", -3},
        {"GetOperationByDelete", "DELETE", path("api/gamers/signup/"), 405, "GET", -3},
        // The game's own answer for an operation called by GET that it sends by POST.
        {"PostOperationByGet", "GET", path("api/points/use/"), 200, "", -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        httplib::Result answer = send(c.method, c.path);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        EXPECT_EQ(answer->get_header_value("Allow"), c.allow);
        EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json; charset=utf-8");
        EXPECT_EQ(answer->body, "{\"result\":" + std::to_string(c.result) + "}");
        EXPECT_FALSE(answer->has_header("Set-Cookie"));
    }
}

TEST_F(FailureAnswerTest, AHeadOfAGetOnlyRouteIs405WithoutABody) {
    for (const std::string& target : {std::string("/ping"), path("api/utils/nowtime/")}) {
        SCOPED_TRACE(target);
        httplib::Result answer = send("HEAD", target);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 405);
        EXPECT_EQ(answer->get_header_value("Allow"), "GET");
        EXPECT_TRUE(answer->body.empty());
    }
}

}  // namespace ServerTest
