// The push rules: the limits they derive from the game's numbers, and forged
// pushes against the real server, each refused with its rule in the audit
// and no ranking changed.
#include <string>
#include <vector>

#include "Server/Rules/PushRules.h"
#include "Server/ServerFixture.h"
#include "Server/Storage/Sqlite/SqliteStore.h"

namespace ServerTest {

namespace {

struct PushedRun {
    int64_t score;
    int64_t distance;
    int64_t kills;
    int64_t combo;
    std::string hero;
};

struct LimitCase {
    const char* label;
    int64_t kills;
    int64_t distance;
    int64_t maxPoints;
};

// Worked by hand from the monster and stage tables.
const LimitCase POINT_LIMITS[] = {
    // Stage 0: ordinary monsters up to 20 points, bosses of 30 and 50.
    {"NoKill", 0, 500, 0},
    {"OneKillTakesTheStrongerBoss", 1, 500, 50},
    {"ThreeKillsBothBossesThenOrdinary", 3, 500, 100},
    // Stages 0 and 1: bosses 50, 50, 100, 30 above the ordinary 20.
    {"TwoStagesFourBosses", 5, 1500, 250},
    // Stage 12: ordinary monsters up to 400; bosses of 500 once in stage 5,
    // twice a stage from stage 6 on (15 up to stage 12).
    {"FarStagesBossesOnly", 10, 12000, 10 * 500},
    {"FarStagesMoreKillsThanBosses", 30, 12000, 15 * 500 + 15 * 400},
};

struct KillCase {
    const char* label;
    int64_t distance;
    int64_t maxKills;
};

// Blocks hold monsters from the second on, at least 2940 units apart from -500:
// 15 in a land; 4, 5 then 6 monsters a block in stages 0, 1, 2 on.
const KillCase KILL_LIMITS[] = {
    {"StartOneBlockInReach", 0, 1 * 4},
    {"FiveHundredMetres", 500, 8 * 4},
    {"EndOfStageZeroLastBlockOutOfReach", 999, 14 * 4},
    {"StartOfStageOne", 1000, 60 + 1 * 5},
    {"ThreeStagesThenStart", 3000, 60 + 75 + 90 + 1 * 6},
};

class PushRulesTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        mConfig.isTrustingPushes = false;
        startServer();
    }

    Answer push(const Player& player, const PushedRun& run) {
        return get(path("api/rankings/push/",
                        {std::to_string(run.score), std::to_string(run.distance), std::to_string(run.kills),
                         std::to_string(run.combo), text(run.hero)}),
                   player.cookie);
    }

    bool hasRankingEntry(const Player& player) {
        Answer answer = get(path("api/rankings/selfrank/", {"1"}), player.cookie);
        return answer.result() == 0 && answer.json["ranking"].IsObject();
    }

    // The rules of the player's refused pushes in the audit, newest first.
    std::vector<std::string> audited(const std::string& name) {
        std::unique_ptr<Server::Storage::Store> store = openStore();
        Server::Storage::Account account;
        std::vector<Server::Storage::RefusedPush> refused;
        EXPECT_EQ(store->findAccountByName(name, account), Server::Storage::Status::OK);
        EXPECT_EQ(store->getRefusedPushes(account.id, 100, refused), Server::Storage::Status::OK);
        std::vector<std::string> rules;
        for (const auto& push : refused) {
            rules.push_back(push.rule);
        }
        return rules;
    }
};

}  // namespace

class PointLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(PointLimitTest, IsTheBestTheReachedStagesAllow) {
    EXPECT_EQ(Server::PushRules::maxPoints(GetParam().kills, GetParam().distance), GetParam().maxPoints);
}

INSTANTIATE_TEST_SUITE_P(Limits, PointLimitTest, ::testing::ValuesIn(POINT_LIMITS),
                         [](const auto& tested) { return std::string(tested.param.label); });

class KillLimitTest : public ::testing::TestWithParam<KillCase> {};

TEST_P(KillLimitTest, IsTheMonstersTheBlocksInReachHold) {
    EXPECT_EQ(Server::PushRules::maxKills(GetParam().distance), GetParam().maxKills);
}

INSTANTIATE_TEST_SUITE_P(Limits, KillLimitTest, ::testing::ValuesIn(KILL_LIMITS),
                         [](const auto& tested) { return std::string(tested.param.label); });

TEST(PushTimeTest, StagesGetFasterAndEachChangeFades) {
    // 1500 units a second at best: a stage's 40000 units in 26.67 s, its fade 1.07 s.
    EXPECT_DOUBLE_EQ(Server::PushRules::minSeconds(0), 0.0);
    EXPECT_NEAR(Server::PushRules::minSeconds(600), 16.0, 1e-9);
    EXPECT_NEAR(Server::PushRules::minSeconds(1000), 40000.0 / 1500 + 1.6 / 1.5, 1e-9);
    EXPECT_NEAR(Server::PushRules::minSeconds(2500),
                (40000.0 / 1500 + 1.6 / 1.5) * (1 + 1 / 1.1) + 20000.0 / 1800, 1e-9);
    // Past a thousand stages the sum is the harmonic series' expansion; it
    // stays continuous across the switch and grows by one stage's time.
    double before = Server::PushRules::minSeconds(1000 * 1000);
    double after = Server::PushRules::minSeconds(1001 * 1000);
    EXPECT_NEAR(after - before, (40000.0 / 1500 + 1.6 / 1.5) / (1 + 0.1 * 1000), 1e-6);
    EXPECT_GT(Server::PushRules::minSeconds(2147483647), after);
}

struct ForgedCase {
    const char* label;
    PushedRun run;
    int64_t waitSeconds;  // from the sign-up to the push
    const char* rule;     // "" when the push is accepted
};

// Stage 0 at 500 m (three kills up to 100 points, 35 kills at most, 12 s at
// least) and 600 m (14.4 s at least).
const ForgedCase FORGED[] = {
    {"PlausibleRun", {600, 500, 3, 3, "3"}, 60, ""},
    {"PlaceholderHero", {600, 500, 3, 3, "10"}, 60, "hero"},
    {"NoSuchHero", {600, 500, 3, 3, "0"}, 60, "hero"},
    {"HeroWithLeadingZero", {600, 500, 3, 3, "03"}, 60, "hero"},
    {"ComboLongerThanKills", {600, 500, 3, 4, "3"}, 60, "combo"},
    {"ScoreBelowTheMetres", {499, 500, 0, 0, "1"}, 60, "points"},
    {"PointsNotOfAnyMonster", {605, 500, 3, 3, "3"}, 60, "points"},
    {"PointsUnderTenAKill", {520, 500, 3, 3, "3"}, 60, "points"},
    {"PointsWithoutKills", {510, 500, 0, 0, "3"}, 60, "points"},
    {"PointsAtTheMargin", {610, 500, 3, 3, "3"}, 60, ""},
    {"PointsOverTheMarginByAHair", {620, 500, 3, 3, "3"}, 60, "points"},
    {"NineBillionPoints", {2147483647, 10, 1, 1, "1"}, 60, "points"},
    {"KillsAtTheMargin", {850, 500, 35, 2, "1"}, 60, ""},
    {"KillsOverTheMarginByAHair", {860, 500, 36, 2, "1"}, 60, "kills"},
    {"DistanceAtTheFastest", {600, 600, 0, 0, "1"}, 15, ""},
    {"DistanceTooFastByAHair", {600, 600, 0, 0, "1"}, 14, "time"},
    // A thousand stages take about 21 minutes at the fastest (sessions here last 10).
    {"MillionMetresInEightMinutes", {1000000, 1000000, 0, 0, "1"}, 480, "time"},
};

class ForgedPushTest : public PushRulesTest, public ::testing::WithParamInterface<ForgedCase> {};

TEST_P(ForgedPushTest, IsRefusedWithItsRuleAndRanksNothing) {
    const ForgedCase& forged = GetParam();
    Player player = signup("forger");
    advanceSeconds(forged.waitSeconds);
    Answer answer = push(player, forged.run);
    if (std::string(forged.rule).empty()) {
        EXPECT_EQ(answer.result(), 0) << answer.body;
        EXPECT_TRUE(hasRankingEntry(player));
        EXPECT_EQ(audited(player.name), std::vector<std::string>{});
    } else {
        EXPECT_EQ(answer.result(), -12) << answer.body;
        EXPECT_FALSE(answer.json.HasMember("id"));
        EXPECT_FALSE(hasRankingEntry(player));
        EXPECT_EQ(audited(player.name), std::vector<std::string>{forged.rule});
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ForgedPushTest, ::testing::ValuesIn(FORGED),
                         [](const auto& tested) { return std::string(tested.param.label); });

TEST_F(PushRulesTest, TimeCountsFromTheLastAcceptedPushNotFromARefusedOne) {
    Player player = signup("again");
    advanceSeconds(60);
    ASSERT_EQ(push(player, {600, 600, 0, 0, "1"}).result(), 0);
    // A new run needs its own time after the accepted push...
    advanceSeconds(10);
    EXPECT_EQ(push(player, {600, 600, 0, 0, "2"}).result(), -12);
    // ...and a refused push does not start the window again.
    advanceSeconds(5);
    EXPECT_EQ(push(player, {600, 600, 0, 0, "2"}).result(), 0);
    // A new session does not shorten it either: the game logs in again by
    // itself when a session expires, then repeats the push.
    advanceSeconds(20);
    ASSERT_EQ(login(player).result(), 0);
    EXPECT_EQ(push(player, {700, 700, 0, 0, "2"}).result(), 0);
    EXPECT_EQ(audited(player.name), std::vector<std::string>{"time"});
}

TEST_F(PushRulesTest, PushesBeyondTheMinuteLimitAreRefusedUntilTheMinutePasses) {
    Player player = signup("flood");
    const int64_t limit = Server::PushRules::maxPushesPerMinute();
    ASSERT_EQ(limit, 20);
    for (int64_t i = 0; i < limit; ++i) {
        ASSERT_EQ(push(player, {0, 0, 0, 0, "1"}).result(), 0) << i;
    }
    // A flood is refused push by push but audited once, so it cannot fill the store.
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(push(player, {5, 5, 0, 0, "1"}).result(), -12) << i;
    }
    Answer own = get(path("api/rankings/selfrank/", {"1"}), player.cookie);
    EXPECT_EQ(own.json["ranking"]["score1"].GetInt64(), 0);
    advanceSeconds(61);
    EXPECT_EQ(push(player, {5, 5, 0, 0, "1"}).result(), 0);
    // Another player is counted apart.
    Player other = signup("calm");
    advanceSeconds(1);
    EXPECT_EQ(push(other, {0, 0, 0, 0, "1"}).result(), 0);
    EXPECT_EQ(audited(player.name), std::vector<std::string>{"rate"});
}

TEST_F(PushRulesTest, TrustedPushesSkipTheRules) {
    mConfig.isTrustingPushes = true;
    startServer();
    Player player = signup("trusted");
    EXPECT_EQ(push(player, {2147483647, 10, 1, 5, "42"}).result(), 0);
    EXPECT_EQ(audited(player.name), std::vector<std::string>{});
}

}  // namespace ServerTest
