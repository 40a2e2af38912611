/*
 * Checks what the result screen does with a finished run: it shows the figures, stores record and
 * coins before any reply, pays the coins to the server and offers to push a best score. showResult
 * hands over a run as the game does; pump then lets the payout finish, and tests that look at the
 * state in between leave it out. Coins owed sit in CoinPayout's stored count and drop to zero only
 * after the server has taken the new total. The tests share the global record data, so an earlier
 * best run decides whether the popup appears.
 */
#include <gtest/gtest.h>

#include "App/Data/Hero.h"
#include "App/Data/Record.h"
#include "App/Resource/UserFile.h"
#include "App/Scene/Action/Hero.h"
#include "App/Scene/Action/Scene.h"
#include "App/Scene/Menu/MenuFixture.h"
#include "App/Scene/Option/Scene.h"
#include "App/Scene/Result/BestScorePopup.h"
#include "App/Scene/Result/CoinPayout.h"
#include "App/Scene/Result/Scene.h"
#include "App/Scene/Select/Scene.h"
#include "App/Scene/ShowingCounts.h"
#include "Engine/Platform/FileUtils.h"
#include "Library/File/UserDefault/Utility.h"

namespace {

using App::Scene::Result::CoinPayout;
using Store = Library::File::UserDefault::Utility;

App::Scene::Result::Data makeRun(int score, int coin) {
    App::Scene::Result::Data data;
    // The fixed figures return in the push path of the popup test, so changing them here means
    // changing that path too.
    data.mHeroId = 3;
    data.mScore = score;
    data.mDistance = 678;
    data.mKillNum = 9;
    data.mComboMax = 4;
    data.mCoinNum = coin;
    return data;
}

class ResultSceneTest : public TestSupport::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        ASSERT_NE(startMenu(), nullptr);
        App::Scene::ShowingCounts::resetForTesting();
    }

    // As the action scene hands over: change to the screen, then set.
    App::Scene::Result::Scene* showResult(const App::Scene::Result::Data& data) {
        App::Scene::Result::Scene* pScene = App::Scene::Result::Scene::create();
        // Callers pass a temporary run, which is gone once the calling statement ends. The scene
        // must therefore not rely on this pointer after set returns.
        root()->changeScene(pScene, false);
        pScene->set(&data);
        return pScene;
    }
    void addBestRun(long long points) {
        App::Data::Score score;
        // Only the points are filled in and the coins are zero, so the coin totals stay as they
        // were.
        score.mScore1 = points;
        root()->getGlobalRecordData()->addScore(&score, 0);
    }
};

TEST_F(ResultSceneTest, RunIsShownSavedBeforeAnyAnswerAndItsCoinsPaid) {
    setCoinNum(120);
    App::Scene::Result::Scene* pScene = showResult(makeRun(980, 15));

    EXPECT_EQ(textIn(pScene, "ScoreNum"), "980");
    EXPECT_EQ(textIn(pScene, "DistanceNum"), "678");
    EXPECT_EQ(textIn(pScene, "KillsNum"), "9");
    EXPECT_EQ(textIn(pScene, "CoinNum"), "15");
    EXPECT_EQ(textIn(pScene, "HighNum"), "15");
    EXPECT_EQ(textIn(pScene, "TotalNum"), "15");
    // Nothing answered yet: the record and the coins are already on disk.
    Engine::UserDefault::purge();
    App::Data::Record saved;
    App::Resource::UserFile::getRecordData(&saved);
    // Fatal, because the next lines read the first entry.
    ASSERT_EQ(saved.mRanking.getNum(), 1);
    EXPECT_EQ(saved.mRanking.at(0)->mScore1, 980);
    EXPECT_EQ(saved.mRanking.at(0)->mScore5, "3");
    EXPECT_EQ(saved.mCoinTotal, 15);
    // The coins count as owed from the moment of set, so a game closed before the payout does not
    // lose them.
    EXPECT_EQ(CoinPayout::getUnpaidCoinNum(), 15);
    EXPECT_EQ(root()->getGlobalRecordData()->mScoreMax, 980);

    pump();
    // The payout reads the counter and writes back the sum, 120 + 15 = 135, which is why two
    // requests follow in this order.
    EXPECT_EQ(getCoinNum(), 135);
    EXPECT_EQ(mServer.getPaths(),
              (std::vector<std::string>{"api/gamers/getcounter/1/", "api/gamers/setcounter/1/135/"}));
    EXPECT_EQ(CoinPayout::getUnpaidCoinNum(), 0);
    EXPECT_FALSE(isSpinnerShown());
}

TEST_F(ResultSceneTest, ARunIsCountedOnceEvenIfHandedOverTwice) {
    setCoinNum(120);
    App::Scene::Result::Scene* pScene = showResult(makeRun(980, 15));
    // Other figures than the first run, so a second count would show up: the coin total would be
    // 22 and the server's counter 142.
    const App::Scene::Result::Data again = makeRun(50, 7);
    pScene->set(&again);
    pump();
    EXPECT_EQ(root()->getGlobalRecordData()->mRanking.getNum(), 1);
    EXPECT_EQ(root()->getGlobalRecordData()->mCoinTotal, 15);
    EXPECT_EQ(getCoinNum(), 135);
    EXPECT_EQ(textIn(pScene, "ScoreNum"), "980");
}

TEST_F(ResultSceneTest, RecordFiguresIncludeTheRunJustMade) {
    App::Data::Score earlier;
    earlier.mScore1 = 2000;
    // 40 coins came from the earlier run, so the highest is still 40, not 15, and the total is 40
    // + 15 = 55.
    root()->getGlobalRecordData()->addScore(&earlier, 40);
    App::Scene::Result::Scene* pScene = showResult(makeRun(100, 15));
    EXPECT_EQ(textIn(pScene, "HighNum"), "40");
    EXPECT_EQ(textIn(pScene, "TotalNum"), "55");
    pump();
}

TEST_F(ResultSceneTest, BestScorePopupOnlyForARunBeatingTheLocalBest) {
    struct Case {
        long long best;  // -1: no run yet
        int score;
        bool isShown;
    };
    // Without any earlier run even 0 points count as a best. An equal score does not: 500 against
    // 500 shows nothing, 501 does.
    const Case cases[] = {{-1, 0, true}, {500, 500, false}, {500, 501, true}, {500, 20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "best " << c.best << ", run " << c.score);
        // Each round leaves its run in the ranking, and without clearing it that would be the best
        // score the next round is measured against.
        root()->getGlobalRecordData()->mRanking.clear();
        if (c.best >= 0) addBestRun(c.best);
        App::Scene::Result::Scene* pScene = showResult(makeRun(c.score, 0));
        pump();
        App::Scene::Result::BestScorePopup* pPopup = pScene->getBestScorePopup();
        // A popup that was never made and one that is hidden both count as not shown.
        EXPECT_EQ(pPopup != nullptr && pPopup->isVisible(), c.isShown);
    }
}

TEST_F(ResultSceneTest, YesPushesTheRunAndTheAnswerClosesThePopup) {
    App::Scene::Result::Scene* pScene = showResult(makeRun(980, 0));
    pump();
    App::Scene::Result::BestScorePopup* pPopup = pScene->getBestScorePopup();
    ASSERT_NE(pPopup, nullptr);
    setFailing("api/rankings/push", true);
    tapped(findIn(pPopup, "BtnYes"));
    pump();
    // A failed push leaves the popup for another try.
    EXPECT_TRUE(isPopupShown());
    EXPECT_TRUE(pPopup->isVisible());
    // Closes the error popup, which is separate from the best-score popup still waiting
    // underneath.
    tapOk();
    setFailing("api/rankings/push", false);
    // Taken after the failed push, so the list below holds the second attempt alone. Its path
    // carries score 980, distance 678, 9 kills and a combo of 4.
    const size_t before = mServer.getPaths().size();
    tapped(findIn(pPopup, "BtnYes"));
    pump();
    EXPECT_EQ(pathsAfter(before), std::vector<std::string>{"api/rankings/push/980/678/9/4/Mw==/"});
    EXPECT_FALSE(pPopup->isVisible());
    EXPECT_FALSE(isSpinnerShown());
}

TEST_F(ResultSceneTest, NoClosesThePopupWithoutARequest) {
    App::Scene::Result::Scene* pScene = showResult(makeRun(980, 0));
    pump();
    const size_t before = mServer.getPaths().size();
    tapped(findIn(pScene->getBestScorePopup(), "BtnNo"));
    pump();
    EXPECT_FALSE(pScene->getBestScorePopup()->isVisible());
    EXPECT_TRUE(pathsAfter(before).empty());
}

TEST_F(ResultSceneTest, FailedPayoutKeepsTheCoinsUntilAPayoutSucceeds) {
    // The two rounds break the payout at either step: the count cannot be read, or it is read but
    // the sum cannot be written.
    for (const char* failing : {"api/gamers/getcounter", "api/gamers/setcounter"}) {
        SCOPED_TRACE(failing);
        // Both rounds start with nothing owed, whatever the stored count was before.
        Store::setInt(App::Resource::USER_FILE_KEY_UNPAID_COIN, 0);
        setCoinNum(120);
        setFailing(failing, true);
        showResult(makeRun(10, 15));
        pump();
        EXPECT_TRUE(isPopupShown());
        EXPECT_EQ(getCoinNum(), 120);
        Engine::UserDefault::purge();
        // Read after the purge, so the debt is known to survive a restart.
        EXPECT_EQ(CoinPayout::getUnpaidCoinNum(), 15);
        tapOk();

        // The next run pays its own coins and the ones still owed.
        setFailing(failing, false);
        showResult(makeRun(10, 10));
        pump();
        EXPECT_FALSE(isPopupShown());
        // 120 on the server, 15 still owed and 10 new make 145. A payout that forgot the debt
        // would give 130.
        EXPECT_EQ(getCoinNum(), 145);
        EXPECT_EQ(CoinPayout::getUnpaidCoinNum(), 0);
    }
}

TEST_F(ResultSceneTest, UnpaidCoinsArePaidAtTheNextStartOnce) {
    CoinPayout::addUnpaidCoinNum(30);
    Engine::UserDefault::purge();
    setCoinNum(5);
    // -1 is no possible count, so it shows whether the callback ran. The callback receives the new
    // counter, 5 + 30 = 35, not the amount paid.
    int paidCount = -1;
    CoinPayout::pay([&paidCount](int count) { paidCount = count; });
    pump();
    EXPECT_EQ(paidCount, 35);
    EXPECT_EQ(getCoinNum(), 35);
    EXPECT_EQ(CoinPayout::getUnpaidCoinNum(), 0);

    // Nothing owed: a payout writes the count unchanged.
    CoinPayout::pay([&paidCount](int count) { paidCount = count; });
    pump();
    EXPECT_EQ(getCoinNum(), 35);
}

TEST_F(ResultSceneTest, UnpaidCoinsStayWithinTheCounterRange) {
    // The sum would be 2147484000, above the largest int, so it is held at 2147483647. The
    // negative amount that follows takes nothing off.
    CoinPayout::addUnpaidCoinNum(2147483000);
    CoinPayout::addUnpaidCoinNum(1000);
    CoinPayout::addUnpaidCoinNum(-50);
    EXPECT_EQ(CoinPayout::getUnpaidCoinNum(), 2147483647);
    setCoinNum(100);
    // The callback is optional. Adding 100 to the full debt would overflow as well, so the counter
    // also stops at the largest int.
    CoinPayout::pay(nullptr);
    pump();
    EXPECT_EQ(getCoinNum(), 2147483647);
}

TEST_F(ResultSceneTest, EveryThirdReturnFromAPushedScreenShowsAnInterstitial) {
    addBestRun(5000);  // no best-score popup over the buttons
    App::Scene::Result::Scene* pScene = showResult(makeRun(10, 0));
    pump();
    EXPECT_EQ(mInterstitialCount, 0);  // creation and set do not count
    // The third and sixth returns raise the count; opening the option screen does not.
    const int expected[] = {0, 0, 1, 1, 1, 2};
    for (int i = 0; i < 6; ++i) {
        // The count goes on over the result screens of the process.
        if (i == 2) {
            // A new result screen in the middle of a group of three: the third return still counts
            // as the third.
            pScene = showResult(makeRun(10, 0));
            pump();
        }
        // The option screen: the one pushed screen without a counter of its own.
        tapped(findIn(pScene, "BtnOption"));
        pump();
        // Makes sure the option screen is on top, since the "BtnBack" tapped next also exists on
        // the result screen.
        ASSERT_NE(top(), pScene);
        tapped(findIn(top(), "BtnBack"));
        ASSERT_EQ(top(), pScene);
        EXPECT_EQ(mInterstitialCount, expected[i]) << "return " << i + 1;
    }
}

TEST_F(ResultSceneTest, ButtonsWaitWhileThePayoutRuns) {
    addBestRun(5000);
    App::Scene::Result::Scene* pScene = showResult(makeRun(10, 0));
    // There was no pump after showResult, so the payout is still running and the tap has to be
    // ignored. The same tap works once the replies are in.
    tapped(findIn(pScene, "BtnOption"));
    EXPECT_EQ(top(), pScene);
    pump();
    tapped(findIn(pScene, "BtnOption"));
    EXPECT_NE(dynamic_cast<App::Scene::Option::Scene*>(top()), nullptr);
}

TEST_F(ResultSceneTest, RetryRunsTheHeroOfTheRunAgainAndBackLeadsToSelect) {
    // The run and the select screen need the game's own package.
    Engine::FileUtils::getInstance().addSearchPath(std::string(BRINDLEMOOR_BINARY_DIR) + "/Resources");
    addBestRun(5000);
    App::Scene::Result::Data run = makeRun(10, 0);
    // Differs from the 3 that makeRun sets, so the check on the new hero's id proves that it came
    // from this run.
    run.mHeroId = 2;
    App::Scene::Result::Scene* pScene = showResult(run);
    pump();
    tapped(findIn(pScene, "BtnRetry"));
    auto* pAction = dynamic_cast<App::Scene::Action::Scene*>(top());
    ASSERT_NE(pAction, nullptr);
    ASSERT_NE(pAction->getHero(), nullptr);
    EXPECT_EQ(pAction->getHero()->getData()->mId, 2);
    // One scene on the stack means the result screen was replaced and not left lying underneath.
    EXPECT_EQ(root()->getSceneList().size(), 1u);

    pScene = showResult(makeRun(10, 0));
    pump();
    tapped(findIn(pScene, "BtnBack"));
    EXPECT_NE(dynamic_cast<App::Scene::Select::Scene*>(top()), nullptr);
    EXPECT_EQ(root()->getSceneList().size(), 1u);
    pump();
}

}  // namespace
