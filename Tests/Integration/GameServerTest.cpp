// The game's server operations through the real client, over HTTPS on
// loopback, against the real reference server.
#include <thread>

#include "App/Data/Ranking.h"
#include "App/Data/Score.h"
#include "App/Data/User.h"
#include "App/Model/Ranking.h"
#include "App/Model/User.h"
#include "Engine/Network/HttpClient.h"
#include "Integration/GameServerFixture.h"
#include "Support/LogCapture.h"

namespace {

using App::Scene::Main::UI_POPUP_LABEL_CONNECT_ERROR;
using App::Scene::Main::UI_POPUP_LABEL_NAME_ALREADY_REGISTED;
using App::Scene::Main::UI_POPUP_LABEL_NG_WORD;
using IntegrationTest::GameServerFixture;

// Turns the callback requests of the game's models into plain calls: each helper sends its
// request, lets settle() run until the callback is through, and then checks or returns what it
// got. The callbacks write into locals by reference, so settle() has to come before those are read
// or go out of scope.
class GameServerTest : public GameServerFixture {
protected:
    // Signs up and keeps the account as the game does, so that a renewal
    // logs in with it.
    App::Data::User signup(const std::string& name) {
        App::Data::User account;
        int calls = 0;
        App::Model::User::signup(name, [&](App::Data::User* pUser) {
            ++calls;
            account = *pUser;
        });
        settle();
        EXPECT_EQ(calls, 1) << name;
        root()->setGlobalUserData(&account);
        return account;
    }

    int readCoins() {
        // Stays -1 when no callback comes, which keeps that apart from a real count of 0.
        int coins = -1;
        int calls = 0;
        App::Model::User::getCoinNum([&](int value) {
            ++calls;
            coins = value;
        });
        settle();
        EXPECT_EQ(calls, 1);
        return coins;
    }

    // The combo is fixed at 2, so a run with 0 or 1 kills breaks the rule that a combo is no
    // longer than the kills. A test that pushes such runs starts the server with --trust-pushes.
    void push(int points, int distance, int kills) {
        App::Data::Score score;
        score.mScore1 = points;
        score.mScore2 = distance;
        score.mScore3 = kills;
        score.mScore4 = 2;
        score.mScore5 = "3";
        // Zero fails the check below, so a push that was refused or never answered shows up here.
        int64_t id = 0;
        App::Model::Ranking::push(&score, [&id](int64_t entry) { id = entry; });
        settle();
        EXPECT_GT(id, 0);
    }

    // Compares whole messages: a line with more text after the given one is not counted.
    static int countLines(const TestSupport::LogCapture& log, const std::string& message) {
        int count = 0;
        for (const TestSupport::LogCapture::Line& line : log.lines())
            count += line.message == message ? 1 : 0;
        return count;
    }
};

TEST_F(GameServerTest, SignupLoginAndCoinsReadAndWritten) {
    startServer();
    App::Data::User account = signup("たろう");
    EXPECT_EQ(account.mUserName, "たろう");
    // A UUID in text form has 32 hex digits and 4 hyphens.
    EXPECT_EQ(account.mUuid.size(), 36u);
    EXPECT_GT(account.mGamerNumber, 0);

    // A separate object, so the checks read what the login answered and not what the sign-up left
    // in account.
    App::Data::User again;
    App::Model::User::login(&account, [&again](App::Data::User* pUser) { again = *pUser; });
    settle();
    EXPECT_EQ(again.mGamerNumber, account.mGamerNumber);
    EXPECT_EQ(again.mUserName, "たろう");
    EXPECT_EQ(again.mUuid, account.mUuid);

    EXPECT_EQ(readCoins(), 0);
    int written = 0;
    App::Model::User::setCoinNum(1500, [&written] { ++written; });
    settle();
    EXPECT_EQ(written, 1);
    EXPECT_EQ(readCoins(), 1500);
    EXPECT_FALSE(isPopupShown(UI_POPUP_LABEL_CONNECT_ERROR));
}

TEST_F(GameServerTest, RankingPagesNumberFromTheOffsetAndSelfRankIsNullBeforeAPush) {
    // Made-up runs: the pages' mechanics, not the push rules; more accounts
    // from one address than a household makes.
    startServer({"--trust-pushes", "--signups-per-address", "100"});
    // Players p1..p23 with points 100, 200, ...: the last to sign up ranks first.
    for (int i = 1; i <= 23; ++i) {
        signup("p" + std::to_string(i));
        // At this point p23 is signed in and the other 22 have entries, so null means that this
        // player has none, not that the ranking is empty.
        if (i == 23) {
            int calls = 0;
            bool isNull = false;
            App::Model::Ranking::getMyScore(0, [&](const App::Data::Score* pScore) {
                ++calls;
                isNull = pScore == nullptr;
            });
            settle();
            EXPECT_EQ(calls, 1);
            EXPECT_TRUE(isNull) << "no entry before the first push";
        }
        // p1 pushes 100 points and distance 999, p23 2300 points and distance 977: points rise
        // while distances fall, so the two rankings run in opposite orders.
        push(i * 100, 1000 - i, i % 4);
    }

    std::vector<std::string> names;
    std::vector<int64_t> ranks;
    // With 23 entries, a page of 10 from offset 20 holds just three, ranks 21 to 23, which by
    // points are the three lowest.
    App::Model::Ranking::getRanking(0, 20, 10, [&](const App::Data::Ranking* pRanking) {
        for (int i = 0; i < pRanking->getNum(); ++i) {
            names.push_back(pRanking->at(i)->mName);
            ranks.push_back(pRanking->at(i)->mRank);
        }
    });
    settle();
    EXPECT_EQ(names, (std::vector<std::string>{"p3", "p2", "p1"}));
    EXPECT_EQ(ranks, (std::vector<int64_t>{21, 22, 23}));

    // The player signed up last holds rank 1 by points and rank 23 by distance;
    // the page at ((rank - 1) / 10) * 10 holds the entry.
    int64_t pointsRank = 0;
    int64_t distanceRank = 0;
    // Both reads are in flight together and one settle() waits for the two. A rank of -1 would
    // mean an answer without an entry, 0 no answer at all.
    App::Model::Ranking::getMyScore(
        0, [&](const App::Data::Score* pScore) { pointsRank = pScore ? pScore->mRank : -1; });
    App::Model::Ranking::getMyScore(
        1, [&](const App::Data::Score* pScore) { distanceRank = pScore ? pScore->mRank : -1; });
    settle();
    EXPECT_EQ(pointsRank, 1);
    EXPECT_EQ(distanceRank, 23);
    std::string atRank;
    // Rank 23 gives the offset (22 / 10) * 10 = 20 and the row 22 % 10 = 2, the third on that
    // page.
    App::Model::Ranking::getRanking(
        1, ((distanceRank - 1) / 10) * 10, 10, [&](const App::Data::Ranking* pRanking) {
            const App::Data::Score* pScore = pRanking->at(static_cast<int>((distanceRank - 1) % 10));
            atRank = pScore->mName + "#" + std::to_string(pScore->mRank);
        });
    settle();
    EXPECT_EQ(atRank, "p23#23");
}

TEST_F(GameServerTest, AnExpiredSessionIsRenewedOnceAndTheRequestRepeatedWithOneCallback) {
    startServer({"--session-seconds", "1"});
    signup("sora");
    int written = 0;
    App::Model::User::setCoinNum(700, [&written] { ++written; });
    settle();
    ASSERT_EQ(written, 1);

    // Longer than the one second a session lasts here, so the next read meets an expired one.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    // Created after the sign-up and the coin write have settled, so the counts below cover the
    // read alone.
    TestSupport::LogCapture log;
    root()->showSpinner();
    int calls = 0;
    int coins = -1;
    App::Model::User::getCoinNum([&](int value) {
        ++calls;
        coins = value;
    });
    settle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(coins, 700);
    // The read, the login it needed, the read again.
    EXPECT_EQ(countLines(log, "CONNECT_START:"), 3);
    EXPECT_EQ(countLines(log, "CONNECT_SUCCEEDED:"), 3);
    EXPECT_TRUE(isSpinnerShown()) << "the renewal leaves the spinner to the caller";
    EXPECT_FALSE(isPopupShown(UI_POPUP_LABEL_CONNECT_ERROR));
}

// One way for a request to fail and the popup it has to bring up. request is a plain function
// pointer, so the lambdas given for it capture nothing and work with the account the test has
// signed up.
struct ErrorCase {
    const char* label;
    bool isServerStopped;
    void (*request)();
    const char* popupLabel;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ErrorCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.label; }

// Adds the parameter to the fixture above and so shares its helpers; the plain GameServerTest
// tests are not run again for each case.
class GameServerErrorTest : public GameServerTest, public ::testing::WithParamInterface<ErrorCase> {};

// Each failure hides the spinner, shows its popup and never calls back; OK
// hides the popup again.
TEST_P(GameServerErrorTest, ShowsItsPopupAndSkipsTheCallback) {
    startServer();
    // NameTaken signs up this same name a second time, so the two have to match.
    signup("ren");
    if (GetParam().isServerStopped) {
        // The client's kept-alive connection goes first, or the server would
        // wait for it to idle out before it stops.
        Engine::HttpClient::destroyInstance();
        // The CA file was set on the client just destroyed, so the new one has to be given it
        // again.
        Engine::HttpClient::getInstance()->setCaFile(IntegrationTest::ServerProcess::getCaFile());
        mServer.stop();
    }
    // Put up first, or the check that it is hidden would pass without the failure having done
    // anything.
    root()->showSpinner();
    GetParam().request();
    settle();
    EXPECT_FALSE(isSpinnerShown());
    EXPECT_TRUE(isPopupShown(GetParam().popupLabel));
    pressPopupOk();
    EXPECT_FALSE(isPopupShown(GetParam().popupLabel));
}

// ADD_FAILURE marks the running test as failed and lets it go on, so the popup checks still run
// after an unwanted callback.
void failIfCalled(App::Data::User*) { ADD_FAILURE() << "callback of a failed sign-up"; }

INSTANTIATE_TEST_SUITE_P(
    Cases, GameServerErrorTest,
    ::testing::Values(
        ErrorCase{"NameTaken", false, [] { App::Model::User::signup("ren", &failIfCalled); },
                  UI_POPUP_LABEL_NAME_ALREADY_REGISTED},
        ErrorCase{"BannedName", false, [] { App::Model::User::signup("運営です", &failIfCalled); },
                  UI_POPUP_LABEL_NG_WORD},
        ErrorCase{
            "NegativeCoinCount", false,
            [] { App::Model::User::setCoinNum(-5, [] { ADD_FAILURE() << "callback of a refused write"; }); },
            UI_POPUP_LABEL_CONNECT_ERROR},
        // The push rules refuse a combo longer than the kills like any refused write.
        ErrorCase{"ForgedPush", false,
                  [] {
                      // The forged part is a combo of 5 with 1 kill. The test starts its server
                      // without --trust-pushes, so the rule applies.
                      App::Data::Score score;
                      score.mScore1 = 110;
                      score.mScore2 = 100;
                      score.mScore3 = 1;
                      score.mScore4 = 5;
                      score.mScore5 = "1";
                      App::Model::Ranking::push(
                          &score, [](int64_t) { ADD_FAILURE() << "callback of a refused push"; });
                  },
                  UI_POPUP_LABEL_CONNECT_ERROR},
        ErrorCase{
            "StoppedServer", true,
            [] { App::Model::User::getCoinNum([](int) { ADD_FAILURE() << "callback without an answer"; }); },
            UI_POPUP_LABEL_CONNECT_ERROR}),
    [](const ::testing::TestParamInfo<ErrorCase>& tested) { return tested.param.label; });

}  // namespace
