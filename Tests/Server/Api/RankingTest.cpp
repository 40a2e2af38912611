// Online rankings: each player's best per type, ranks, pages from offsets, ties.
#include <regex>
#include <vector>

#include "Server/ServerFixture.h"

namespace ServerTest {

// Drives the online rankings from outside: tests sign players up, push runs with each player's
// cookie and read the result back as a page or as the player's own entry. Type 1 orders by score1,
// type 2 by score2 and type 3 by score3, each higher first and from the player's best run for that
// type. The list helpers reduce a page to names or ranks in page order, so the same index in both
// means the same entry. Tests that change mConfig do so before startServer(), and sign up their
// players on the server it starts.
class RankingTest : public ServerFixture {
protected:
    Answer push(const Player& player, int score1, int score2, int score3, int score4 = 1,
                const char* hero = "3") {
        return get(path("api/rankings/push/", {std::to_string(score1), std::to_string(score2),
                                               std::to_string(score3), std::to_string(score4), text(hero)}),
                   player.cookie);
    }

    // Offset and count are 64-bit so that a test can ask for a page far beyond the 32-bit range.
    Answer page(const Player& viewer, int type, int64_t offset, int64_t count) {
        return get(
            path("api/rankings/get/", {std::to_string(type), std::to_string(offset), std::to_string(count)}),
            viewer.cookie);
    }

    Answer self(const Player& player, int type) {
        return get(path("api/rankings/selfrank/", {std::to_string(type)}), player.cookie);
    }

    // The names on a page, best first.
    std::vector<std::string> names(const Answer& answer) {
        // A null or absent ranking gives an empty list instead of tripping RapidJSON's type
        // checks. A test that must tell an empty page from a failed call checks result() or the
        // array itself.
        std::vector<std::string> list;
        if (answer.json.IsObject() && answer.json.HasMember("ranking") && answer.json["ranking"].IsArray()) {
            for (const auto& entry : answer.json["ranking"].GetArray()) {
                list.push_back(entry["name"].GetString());
            }
        }
        return list;
    }

    std::vector<int64_t> ranks(const Answer& answer) {
        std::vector<int64_t> list;
        if (answer.json.IsObject() && answer.json.HasMember("ranking") && answer.json["ranking"].IsArray()) {
            for (const auto& entry : answer.json["ranking"].GetArray()) {
                list.push_back(entry["rank"].GetInt64());
            }
        }
        return list;
    }
};

TEST_F(RankingTest, SelfRankIsNullBeforeAPush) {
    Player player = signup("early");
    Answer answer = self(player, 1);
    ASSERT_EQ(answer.result(), 0);
    // A player without a run gets a successful answer whose ranking is present but null. Presence
    // is asserted first because RapidJSON's operator[] needs the member to exist.
    ASSERT_TRUE(answer.json.HasMember("ranking"));
    EXPECT_TRUE(answer.json["ranking"].IsNull());
    EXPECT_EQ(names(page(player, 1, 0, 11)), std::vector<std::string>{});
}

TEST_F(RankingTest, PushAnswersItsIdAndEntriesCarryTheScoreForm) {
    Player player = signup("hero");
    Answer pushed = push(player, 980, 678, 9, 4, "3");
    ASSERT_EQ(pushed.result(), 0);
    int64_t id = pushed.integer("id");
    EXPECT_GT(id, 0);

    Answer own = self(player, 1);
    ASSERT_TRUE(own.json["ranking"].IsObject()) << own.body;
    const auto& entry = own.json["ranking"];
    EXPECT_EQ(entry["id"].GetInt64(), id);
    EXPECT_EQ(entry["rank"].GetInt64(), 1);
    EXPECT_STREQ(entry["name"].GetString(), "hero");
    EXPECT_EQ(entry["score1"].GetInt64(), 980);
    EXPECT_EQ(entry["score2"].GetInt64(), 678);
    EXPECT_EQ(entry["score3"].GetInt64(), 9);
    EXPECT_EQ(entry["score4"].GetInt64(), 4);
    EXPECT_STREQ(entry["score5"].GetString(), "3");
    // Only the form of the time is checked, since its value depends on the clock; regex_match must
    // cover the whole text, so nothing may follow the seconds.
    EXPECT_TRUE(std::regex_match(std::string(entry["modified"].GetString()),
                                 std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")));
}

TEST_F(RankingTest, RanksMatchPagesFromOffsets) {
    // More accounts from one address than a household makes.
    mConfig.signupsPerAddress = 100;
    startServer();
    // 25 players with points 100, 200, ... so player i (1-based) ranks 26 - i.
    std::vector<Player> players;
    // Points rise with i while distance falls: p1 pushes 100 and 999, p25 pushes 2500 and 975. The
    // two types therefore come out in opposite orders.
    for (int i = 1; i <= 25; ++i) {
        players.push_back(signup("p" + std::to_string(i)));
        ASSERT_EQ(push(players.back(), i * 100, 1000 - i, i % 5).result(), 0);
    }
    const Player& viewer = players[0];
    Answer first = page(viewer, 1, 0, 11);
    EXPECT_EQ(ranks(first), (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(names(first)[0], "p25");
    EXPECT_EQ(names(first)[10], "p15");
    // Eleven are asked for but only 25 - 20 = 5 are left, so the page is short, and its ranks go
    // on from 21 instead of starting at 1.
    Answer last = page(viewer, 1, 20, 11);
    EXPECT_EQ(names(last), (std::vector<std::string>{"p5", "p4", "p3", "p2", "p1"}));
    EXPECT_EQ(ranks(last), (std::vector<int64_t>{21, 22, 23, 24, 25}));

    for (const Player& player : players) {
        Answer own = self(player, 1);
        int64_t rank = own.json["ranking"]["rank"].GetInt64();
        // The page the ranking screen opens for "MyRank" holds the player at that rank.
        Answer holding = page(viewer, 1, ((rank - 1) / 10) * 10, 10);
        std::vector<std::string> list = names(holding);
        // Ranks count from 1, offsets and slots from 0. Rank 17 gives offset 10 and slot 6; rank
        // 10 gives offset 0 and slot 9, and without the subtraction it would land on the next
        // page. The assertion below keeps a short page from being indexed past its end.
        size_t slot = static_cast<size_t>((rank - 1) % 10);
        ASSERT_LT(slot, list.size());
        EXPECT_EQ(list[slot], player.name);
        EXPECT_EQ(ranks(holding)[slot], rank);
    }

    // Distance ranks the other way round.
    EXPECT_EQ(names(page(viewer, 2, 0, 2)), (std::vector<std::string>{"p1", "p2"}));
    EXPECT_EQ(self(players[24], 2).json["ranking"]["rank"].GetInt64(), 25);
}

TEST_F(RankingTest, TiesGoToWhoReachedTheValueFirst) {
    Player a = signup("a");
    Player b = signup("b");
    Player c = signup("c");
    // b pushes first although a signed up first, so an order by account or by name would fail
    // here.
    push(b, 500, 1, 1);
    push(a, 500, 1, 1);
    push(c, 500, 1, 1);
    EXPECT_EQ(names(page(a, 1, 0, 10)), (std::vector<std::string>{"b", "a", "c"}));
    // Reaching the same value again does not move the older best.
    push(b, 500, 1, 1);
    EXPECT_EQ(names(page(a, 1, 0, 10)), (std::vector<std::string>{"b", "a", "c"}));
    // A higher value moves ahead; a later tie with it comes after.
    push(c, 600, 1, 1);
    push(a, 600, 1, 1);
    EXPECT_EQ(names(page(a, 1, 0, 10)), (std::vector<std::string>{"c", "a", "b"}));
    // Equal values still get ranks of their own: c and a both hold 600 and are 1 and 2.
    EXPECT_EQ(ranks(page(a, 1, 0, 10)), (std::vector<int64_t>{1, 2, 3}));
}

TEST_F(RankingTest, EachTypeKeepsThePlayersBest) {
    Player a = signup("a");
    int64_t firstId = push(a, 900, 100, 5).integer("id");
    int64_t secondId = push(a, 800, 300, 2).integer("id");
    // The second run has an id of its own although it beats the first in distance only.
    EXPECT_NE(firstId, secondId);
    // Points and kills keep the first run, distance takes the second.
    EXPECT_EQ(self(a, 1).json["ranking"]["id"].GetInt64(), firstId);
    EXPECT_EQ(self(a, 1).json["ranking"]["score1"].GetInt64(), 900);
    EXPECT_EQ(self(a, 2).json["ranking"]["id"].GetInt64(), secondId);
    EXPECT_EQ(self(a, 3).json["ranking"]["score3"].GetInt64(), 5);
    // One entry per player, whatever the number of runs.
    EXPECT_EQ(names(page(a, 1, 0, 10)).size(), 1u);
}

TEST_F(RankingTest, PagesBeyondTheEndAndEmptyPagesAreEmpty) {
    Player a = signup("a");
    push(a, 10, 10, 10);
    EXPECT_EQ(names(page(a, 1, 1, 10)), std::vector<std::string>{});
    // An offset too large for 32 bits must not wrap round to one that holds entries.
    EXPECT_EQ(names(page(a, 1, 9000000000000LL, 10)), std::vector<std::string>{});
    Answer none = page(a, 1, 0, 0);
    ASSERT_EQ(none.result(), 0);
    // Asked of the JSON directly, because names() would also be empty for a null ranking.
    EXPECT_TRUE(none.json["ranking"].IsArray());
}

TEST_F(RankingTest, RankingsAreRebuiltFromTheDatabaseAtStart) {
    std::vector<Player> players;
    for (int i = 0; i < 12; ++i) {
        players.push_back(signup("r" + std::to_string(i)));
        // The points are scattered: r1 gets 37 % 11 * 10 = 40, r8 gets 100. r0 and r11 both push
        // 0, so a tie has to come back in the same order too.
        push(players.back(), (i * 37) % 11 * 10, i, 12 - i);
    }
    // Whole bodies are compared, so ids and times must survive the restart as well as the order.
    std::string before = page(players[0], 1, 0, 20).body + page(players[0], 2, 5, 20).body +
                         page(players[0], 3, 0, 20).body + self(players[7], 1).body;
    stopServer();
    startServer();
    std::string after = page(players[0], 1, 0, 20).body + page(players[0], 2, 5, 20).body +
                        page(players[0], 3, 0, 20).body + self(players[7], 1).body;
    EXPECT_EQ(after, before);
}

// The rows a page shows are read from the store once, not per request; a
// new best shows at once all the same.
TEST_F(RankingTest, ARepeatedPageReadsNoRowsFromTheStoreAndANewBestShowsAtOnce) {
    Player a = signup("a");
    Player b = signup("b");
    push(a, 300, 30, 3);
    push(b, 700, 70, 7);
    // Reads the store's own count of row reads from the metrics page; a series not found counts as
    // 0. The body is kept in a variable because the match points into it.
    auto rowReads = [this] {
        std::string body = get("/metrics").body;
        std::smatch found;
        std::regex series(
            "brindlemoor_store_duration_seconds_count\\{operation=\"getRankedRuns\",outcome=\"ok\"\\} "
            "(\\d+)");
        return std::regex_search(body, found, series) ? std::stoi(found[1]) : 0;
    };
    ASSERT_EQ(names(page(a, 1, 0, 10)), (std::vector<std::string>{"b", "a"}));
    // Taken after the first page, whose own read may count; only growth over the five repeats
    // fails.
    int before = rowReads();
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(names(page(a, 1, 0, 10)), (std::vector<std::string>{"b", "a"}));
    }
    EXPECT_EQ(rowReads(), before);
    push(a, 900, 90, 9);
    // Read by b, so the new best must show to other players too, with its new score and not just
    // its new place.
    Answer after = page(b, 1, 0, 10);
    EXPECT_EQ(names(after), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(after.json["ranking"][0]["score1"].GetInt64(), 900);
    EXPECT_EQ(self(a, 1).json["ranking"]["score1"].GetInt64(), 900);
}

// Pages are read through connections of their own beside the writer; a
// memory database has no such readers and must serve pages all the same.
TEST_F(RankingTest, PagesComeFromAFileOrAMemoryDatabaseAlike) {
    if (!mConfig.postgres.empty()) {
        GTEST_SKIP() << "SQLite's own readers";
    }
    for (const char* db : {"file", ":memory:"}) {
        SCOPED_TRACE(db);
        // Wrapped in a string because comparing two char pointers would compare addresses, not
        // text.
        mConfig.dbPath = std::string(db) == "file" ? mDir + "/pages.db" : db;
        startServer();
        Player a = signup("a");
        Player b = signup("b");
        push(a, 300, 1, 1);
        push(b, 700, 1, 1);
        EXPECT_EQ(names(page(a, 1, 0, 10)), (std::vector<std::string>{"b", "a"}));
        EXPECT_EQ(ranks(page(a, 1, 1, 10)), (std::vector<int64_t>{2}));
    }
}

}  // namespace ServerTest
