// The seed tool's path: players bulk-loaded through the store (on whichever
// backend the run selects) are what a server started on it ranks.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Server/ServerFixture.h"
#include "Server/Storage/OpenStore.h"

namespace ServerTest {

using Server::Storage::LoadedPlayer;
using Server::Storage::Status;

// Every loaded row is computed from its index alone, so the test can work out an expected value
// again without keeping the rows.
class BulkLoadTest : public ServerFixture {
protected:
    // More than one statement's worth of players on PostgreSQL.
    static constexpr size_t PLAYERS = 10005;

    // Names, numbers and digests differ for each index, as one load needs. 37 shares no factor
    // with 10005 (3 * 5 * 23 * 29), so score 1 takes each value from 0 to 10004 once: index 271
    // gives 10027 % 10005 = 22. Changing PLAYERS to a multiple of 37 would bring ties, and the
    // expected order would no longer be certain.
    static void makePlayer(size_t i, LoadedPlayer& player) {
        player.gamerNumber = 200000000 + static_cast<int64_t>(i);
        player.name = "s" + std::to_string(i);
        player.uuidDigest = "digest-" + std::to_string(i);
        // Score 1 a permutation of the indexes, score 2 in their order.
        player.run.score1 = static_cast<int64_t>(i * 37 % PLAYERS);
        player.run.score2 = static_cast<int64_t>(i);
        player.run.score3 = 1;
        player.run.score4 = 2;
        player.run.score5 = "1";
        player.run.modified = 1798000000 + static_cast<int64_t>(i);
        // values[0] to values[2] are what ranking types 1 to 3 compare, so type 1 ranks by score 1
        // and type 2 by score 2.
        player.values[0] = player.run.score1;
        player.values[1] = player.run.score2;
        player.values[2] = player.run.score3;
    }

    // Returns the names in the order the server sent them. A reply without a ranking array gives
    // an empty list, so the caller's comparison fails.
    std::vector<std::string> topNames(const Player& viewer, int type, int count) {
        Answer answer =
            get(path("api/rankings/get/", {std::to_string(type), "0", std::to_string(count)}), viewer.cookie);
        std::vector<std::string> names;
        EXPECT_EQ(answer.result(), 0) << answer.body;
        if (answer.json.IsObject() && answer.json.HasMember("ranking") && answer.json["ranking"].IsArray()) {
            for (const auto& entry : answer.json["ranking"].GetArray()) {
                names.push_back(entry["name"].GetString());
            }
        }
        return names;
    }
};

TEST_F(BulkLoadTest, LoadedPlayersAreRankedByTheServerAndALoadWithATakenNameWritesNothing) {
    // SetUp has already started a server. It is stopped for the load, so that the one started
    // later has to find the players in the store.
    stopServer();
    std::vector<int64_t> gamerIds;
    {
        std::string error;
        // This is the storage library's function, which takes the config, and not the fixture's
        // method of the same name. The enclosing block destroys the store before the server starts
        // again.
        std::unique_ptr<Server::Storage::Store> store = Server::Storage::openStore(mConfig, error);
        ASSERT_TRUE(store) << error;
        ASSERT_EQ(store->loadPlayers(PLAYERS, makePlayer, gamerIds), Status::OK);
        ASSERT_EQ(gamerIds.size(), PLAYERS);
        // The first, middle and last index, with score 1 of 0, 4984 and 9968, show that the
        // returned ids stay in index order across the whole load.
        for (size_t i : {size_t(0), PLAYERS / 2, PLAYERS - 1}) {
            SCOPED_TRACE(i);
            Server::Storage::Account account;
            ASSERT_EQ(store->findAccountByName("s" + std::to_string(i), account), Status::OK);
            EXPECT_EQ(account.id, gamerIds[i]);
            EXPECT_EQ(account.gamerNumber, 200000000 + static_cast<int64_t>(i));
            Server::Storage::Best best;
            Server::Storage::RankedRun ranked;
            ASSERT_EQ(store->getBestRun(1, account.id, best, ranked), Status::OK);
            EXPECT_EQ(best.value, static_cast<int64_t>(i * 37 % PLAYERS));
            EXPECT_EQ(ranked.run.score2, static_cast<int64_t>(i));
            EXPECT_EQ(ranked.run.modified, 1798000000 + static_cast<int64_t>(i));
            // Not known when a loaded player last ran: the time rule assumes nothing.
            Server::Storage::PushHistory history;
            ASSERT_EQ(store->getPushHistory(account.id, history), Status::OK);
            EXPECT_EQ(history.windowStartMs, 1);
        }

        // The second player's name is the first load's: neither goes in.
        auto clashing = [](size_t i, LoadedPlayer& player) {
            makePlayer(i, player);
            player.gamerNumber = 300000000 + static_cast<int64_t>(i);
            player.name = i == 1 ? "s7" : "fresh" + std::to_string(i);
        };
        std::vector<int64_t> none;
        EXPECT_EQ(store->loadPlayers(3, clashing, none), Status::FAILED);
        EXPECT_TRUE(none.empty());
        Server::Storage::Account account;
        EXPECT_EQ(store->findAccountByName("fresh0", account), Status::NOT_FOUND);
    }

    startServer();
    // The viewer has pushed no run, so the account supplies a session without taking a place in
    // the rankings.
    Player viewer = signup("viewer");
    // The indexes whose score 1 (i * 37 mod PLAYERS) are the three largest.
    std::vector<std::pair<int64_t, size_t>> byScore;
    for (size_t i = 0; i < PLAYERS; ++i) {
        byScore.emplace_back(static_cast<int64_t>(i * 37 % PLAYERS), i);
    }
    // Sorting through reverse iterators puts the largest score first. The top scores 10004, 10003
    // and 10002 belong to indexes 1352, 2704 and 4056, for example 1352 * 37 = 50024 = 4 * 10005 +
    // 10004.
    std::sort(byScore.rbegin(), byScore.rend());
    std::vector<std::string> expected;
    for (int k = 0; k < 3; ++k) {
        expected.push_back("s" + std::to_string(byScore[static_cast<size_t>(k)].second));
    }
    EXPECT_EQ(topNames(viewer, 1, 3), expected);
    // Score 2 is the index itself, so the last two players loaded lead: s10004, then s10003.
    EXPECT_EQ(topNames(viewer, 2, 2), (std::vector<std::string>{"s" + std::to_string(PLAYERS - 1),
                                                                "s" + std::to_string(PLAYERS - 2)}));
}

}  // namespace ServerTest
