// The operator's tool on the store of a running server: the server sees each
// change at once, in its ranks and pages.
#include <sstream>
#include <string>
#include <vector>

#include "Server/Cli/OptionsCheck.h"
#include "Server/ReadmeTable.h"
#include "Server/ServerFixture.h"
#include "Server/Tools/Admin.h"

namespace ServerTest {

namespace {

// What one run of the tool left behind: its exit status and the text of its two streams.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Starts each test with three players of one run each, ranked bob 500, carol 400, alice 300. The
// expected pages below all build on that order.
class AdminTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // Changed before startServer(), so that the server the tests talk to runs with this
        // setting.
        mConfig.isTrustingPushes = false;
        startServer();
        mAlice = signup("alice");
        mBob = signup("bob");
        mCarol = signup("carol");
        advanceSeconds(100);
        // Runs without kills: the score is the metres.
        ASSERT_EQ(push(mAlice, 300), 0);
        ASSERT_EQ(push(mBob, 500), 0);
        ASSERT_EQ(push(mCarol, 400), 0);
    }

    // Runs the tool inside the test process, with the command line put together as program name,
    // store options, then words. Passing false for isWithDb leaves out the fixture's store, for
    // command lines that name their own or a wrong one.
    Outcome admin(std::vector<std::string> words, bool isWithDb = true) {
        std::vector<std::string> args = {"brindlemoor-server-admin"};
        if (isWithDb) {
            std::vector<std::string> options = storeOptions();
            args.insert(args.end(), options.begin(), options.end());
        }
        args.insert(args.end(), words.begin(), words.end());
        std::vector<const char*> argv;
        // argv points into the strings of args, so args must be complete before this loop and stay
        // untouched until run() returns.
        for (const std::string& arg : args) {
            argv.push_back(arg.c_str());
        }
        std::ostringstream out;
        std::ostringstream err;
        int status = Server::Admin::run(static_cast<int>(argv.size()), argv.data(), out, err);
        return {status, out.str(), err.str()};
    }

    // Sends the same number as score and as distance, so a push of 500 shows up as score 500 and
    // distance 500. Returns the server's result code: 0 when the run is taken, -12 when the player
    // is banned.
    int push(const Player& player, int metres) {
        std::string m = std::to_string(metres);
        return get(path("api/rankings/push/", {m, m, "0", "0", text("1")}), player.cookie).result();
    }

    // "name:rank" of a page, best first.
    std::vector<std::string> page(int type) {
        // Alice does the asking, whichever player the test is about.
        Answer answer = get(path("api/rankings/get/", {std::to_string(type), "0", "10"}), mAlice.cookie);
        std::vector<std::string> entries;
        for (const auto& entry : answer.json["ranking"].GetArray()) {
            entries.push_back(std::string(entry["name"].GetString()) + ":" +
                              std::to_string(entry["rank"].GetInt64()));
        }
        return entries;
    }

    // Gives 0 for a player without a rank; real ranks start at 1, so the two cannot be confused.
    int64_t ownRank(const Player& player, int type) {
        Answer answer = get(path("api/rankings/selfrank/", {std::to_string(type)}), player.cookie);
        return answer.json["ranking"].IsObject() ? answer.json["ranking"]["rank"].GetInt64() : 0;
    }

    Player mAlice;
    Player mBob;
    Player mCarol;
};

}  // namespace

TEST_F(AdminTest, TopListsARankingByItsName) {
    // Asks for two of three players, so the header counts 3 while alice, in third place, must not
    // be listed.
    Outcome top = admin({"top", "distance", "2"});
    EXPECT_EQ(top.status, 0) << top.err;
    // One search spans the header and the first row, which proves that bob comes directly below
    // it.
    EXPECT_NE(top.out.find("top 2 by distance of 3\n1\tbob\tscore 500\tdistance 500"), std::string::npos)
        << top.out;
    EXPECT_NE(top.out.find("\n2\tcarol\t"), std::string::npos) << top.out;
    EXPECT_EQ(top.out.find("alice"), std::string::npos) << top.out;
}

// The server is not restarted between the removal and the first checks, so an answer from ranks it
// held before the removal would fail here.
TEST_F(AdminTest, RemovedRunsLeaveEveryRankingOfTheRunningServerAtOnce) {
    ASSERT_EQ(page(1), (std::vector<std::string>{"bob:1", "carol:2", "alice:3"}));
    Outcome removed = admin({"remove-runs", "bob"});
    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_NE(removed.out.find("removed 1 runs of bob"), std::string::npos) << removed.out;
    for (int type = 1; type <= 3; ++type) {
        EXPECT_EQ(ownRank(mBob, type), 0) << type;
    }
    EXPECT_EQ(page(1), (std::vector<std::string>{"carol:1", "alice:2"}));
    EXPECT_EQ(page(2), (std::vector<std::string>{"carol:1", "alice:2"}));
    EXPECT_EQ(ownRank(mCarol, 1), 1);
    EXPECT_EQ(ownRank(mAlice, 2), 2);
    // He may run again; the new run ranks like any other.
    advanceSeconds(100);
    // 350 falls between carol's 400 and alice's 300, which makes him second. Had his old 500
    // survived anywhere, he would be first again.
    EXPECT_EQ(push(mBob, 350), 0);
    EXPECT_EQ(page(1), (std::vector<std::string>{"carol:1", "bob:2", "alice:3"}));
    // The change survives a restart, whose index is read from the store.
    startServer();
    EXPECT_EQ(page(1), (std::vector<std::string>{"carol:1", "bob:2", "alice:3"}));
}

TEST_F(AdminTest, ABannedPlayerIsRefusedFromThenOnAndKeepsHisName) {
    Outcome banned = admin({"ban", "carol"});
    EXPECT_EQ(banned.status, 0) << banned.err;
    advanceSeconds(100);
    // This refused 900 would have put carol first; the checks below look for it in the audit and
    // for its absence from the ranks.
    EXPECT_EQ(push(mCarol, 900), -12);
    // The ban changes no ranking by itself; removing his runs does.
    EXPECT_EQ(page(1), (std::vector<std::string>{"bob:1", "carol:2", "alice:3"}));
    // -100 is the answer for a name that is taken: a ban does not free it for someone else.
    EXPECT_EQ(get(path("api/gamers/signup/", {text(mConfig.appCode), text("carol")})).result(), -100);
    // Others still move around the banned player: 600 lifts alice over bob's 500, and carol's 400
    // drops to third.
    EXPECT_EQ(push(mAlice, 600), 0);
    EXPECT_EQ(page(1), (std::vector<std::string>{"alice:1", "bob:2", "carol:3"}));

    Outcome audit = admin({"audit"});
    EXPECT_EQ(audit.status, 0) << audit.err;
    EXPECT_NE(audit.out.find("refused pushes, newest first: 1\n"), std::string::npos) << audit.out;
    EXPECT_NE(audit.out.find("\tcarol\trule banned\tscore 900\tdistance 900"), std::string::npos)
        << audit.out;

    Outcome player = admin({"player", "carol"});
    EXPECT_EQ(player.status, 0) << player.err;
    EXPECT_NE(player.out.find("player carol\tnumber " + std::to_string(mCarol.gamerNumber) + "\tbanned\n"),
              std::string::npos)
        << player.out;
    // The best score is still the 400 from before the ban, and the list of runs has one entry, so
    // the refused push was recorded as refused and nowhere else.
    EXPECT_NE(player.out.find("best score:\trank 3\tscore 400"), std::string::npos) << player.out;
    EXPECT_NE(player.out.find("runs, newest first: 1\n"), std::string::npos) << player.out;
    EXPECT_NE(player.out.find("refused pushes, newest first: 1\n"), std::string::npos) << player.out;
}

// A command that must fail. Status 2 means that the command line was not understood, 1 that it was
// understood but could not be carried out. The message need only be a part of the error text.
struct BadCommand {
    const char* label;
    std::vector<std::string> words;
    bool isWithDb;
    int status;
    const char* message;
};

// Takes the parameter through WithParamInterface, because TestWithParam is itself a gtest Test and
// would give the class a second Test base beside the fixture's.
class AdminBadCommandTest : public AdminTest, public ::testing::WithParamInterface<BadCommand> {};

TEST_P(AdminBadCommandTest, GetsAClearMessageAndChangesNothing) {
    const BadCommand& bad = GetParam();
    // Taken after SetUp() and right before the tool runs, so a difference afterwards points to the
    // command.
    std::string before = snapshot();
    Outcome outcome = admin(bad.words, bad.isWithDb);
    EXPECT_EQ(outcome.status, bad.status);
    EXPECT_NE(outcome.err.find(bad.message), std::string::npos) << outcome.err;
    EXPECT_EQ(snapshot(), before);
}

// The two rows with false bring their own store options, which would otherwise follow the
// fixture's. The labels become test names and must be unique.
const BadCommand BAD_COMMANDS[] = {
    {"NoCommand", {}, true, 2, "no command"},
    {"UnknownCommand", {"promote", "bob"}, true, 2, "bad command line for promote"},
    {"UnknownType", {"top", "coins"}, true, 2, "bad command line for top"},
    {"CountOutOfRange", {"audit", "0"}, true, 2, "bad command line for audit"},
    {"NameMissing", {"ban"}, true, 2, "bad command line for ban"},
    {"RebuildTypeMissing", {"rebuild"}, true, 2, "bad command line for rebuild"},
    {"RedisWithoutPostgres", {"--redis", "127.0.0.1:1", "audit"}, false, 2, "--redis needs --postgres"},
    {"UnknownPlayer", {"remove-runs", "nobody"}, true, 1, "no player is named nobody"},
    {"MissingDatabase",
     {"--db", "/nonexistent/server.db", "audit"},
     false,
     1,
     "no database /nonexistent/server.db"},
};

INSTANTIATE_TEST_SUITE_P(Table, AdminBadCommandTest, ::testing::ValuesIn(BAD_COMMANDS),
                         [](const auto& tested) { return std::string(tested.param.label); });

// The README's tables of the tool's options and commands are its own.
TEST(AdminOptionsTest, TheReadmeListsEveryOptionAndCommand) {
    // Found by its exact text: renaming this heading or a table's header row in the README means
    // changing the strings here as well.
    const char* section = "## The operator's tool";
    EXPECT_EQ(readmeTable("Server/README.md", section, "| Option | Default | Meaning |", 2),
              Server::Admin::options().documentedRows(Server::StoreConfig()));
    EXPECT_EQ(readmeTable("Server/README.md", section, "| Command | Does |", 1),
              Server::Admin::documentedCommands());
}

// The defaults come from a freshly built StoreConfig, so a changed default must also reach the
// usage text.
TEST(AdminOptionsTest, UsageListsEveryOptionWithItsDefault) {
    expectUsageListsEveryOption(Server::Admin::options(), Server::StoreConfig(), Server::Admin::usage());
}

}  // namespace ServerTest
