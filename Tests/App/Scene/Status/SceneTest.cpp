/*
 * Tests the status screen against a fake coin server. Each test goes through the fixture, which
 * starts the menu and then swaps the status screen in as the current scene. Runs are put into the
 * root's record data before the screen is opened, while the coin count comes from a request that
 * is answered only when the test calls pump(). Checks placed between open() and pump() therefore
 * see the waiting state, and those after it see the filled or failed one.
 */
#include <gtest/gtest.h>

#include "App/Data/Record.h"
#include "App/Scene/Menu/MenuFixture.h"
#include "App/Scene/ShowingCounts.h"
#include "App/Scene/Status/Scene.h"
#include "Engine/Widget/ImageView.h"
#include "Engine/Widget/ListView.h"

namespace {

using App::Scene::Status::Scene;

class StatusSceneTest : public TestSupport::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        ASSERT_NE(startMenu(), nullptr);
        // The interstitial test expects exact counts from the first creation on, so showings must
        // not carry over from an earlier test.
        App::Scene::ShowingCounts::resetForTesting();
    }

    // Returns with the coin request still pending; call pump() to let the reply in.
    Scene* open() {
        Scene* pScene = Scene::create();
        root()->changeScene(pScene, false);
        return pScene;
    }
    void addRun(long long points, long long distance, long long kills, long long combo,
                const std::string& heroId) {
        App::Data::Score score;
        score.mScore1 = points;
        score.mScore2 = distance;
        score.mScore3 = kills;
        score.mScore4 = combo;
        score.mScore5 = heroId;
        root()->getGlobalRecordData()->addScore(&score, 0);
    }
    // Rows are numbered from 1 as on screen, list items from 0: row 3 is item 2. The row's content
    // is the first child of its "Panel".
    Engine::Node* row(Scene* pScene, int number) {
        auto* pList = dynamic_cast<Engine::ListView*>(findIn(pScene, "ListViewRecord"));
        return pList->getItem(number - 1)->getChildByName("Panel")->getChildren().front();
    }
    // A missing text gives "<no text>" rather than "", so a check for a blank cannot pass because
    // the node is absent.
    std::string recordText(Scene* pScene, const std::string& name) {
        auto* pText = dynamic_cast<Engine::Text*>(findIn(pScene, "MyInfo")->getChildByName(name));
        return pText != nullptr ? pText->getString() : "<no text>";
    }
    // The order of names here is the order of the expected vectors: rank, score, distance, kills,
    // combo.
    std::vector<std::string> rowTexts(Scene* pScene, int number) {
        std::vector<std::string> texts;
        for (const char* name : {"RankNum", "Score", "Distance", "Kills", "Combo"}) {
            texts.push_back(textIn(row(pScene, number), name));
        }
        return texts;
    }
};

TEST_F(StatusSceneTest, RecordAndBestRunsAppearOnceTheCoinsHaveCome) {
    setCoinNum(12345);
    addRun(12000, 1500, 30, 7, "3");
    addRun(900, 300, 4, 2, "1");
    addRun(500, 200, 2, 1, "42");
    Scene* pScene = open();

    // Blanks until the coin count arrives.
    EXPECT_TRUE(isSpinnerShown());
    EXPECT_EQ(textIn(pScene, "CoinNum"), "");
    EXPECT_EQ(recordText(pScene, "HighScoreNum"), "");
    EXPECT_EQ(rowTexts(pScene, 1),
              (std::vector<std::string>{"-", "--------", "--------", "--------", "--------"}));

    pump();
    EXPECT_FALSE(isSpinnerShown());
    // Compares the whole list of paths, so a second request would fail too.
    EXPECT_EQ(mServer.getPaths(), std::vector<std::string>{"api/gamers/getcounter/1/"});
    EXPECT_EQ(textIn(pScene, "CoinNum"), "12345");
    EXPECT_EQ(recordText(pScene, "HighScoreNum"), "12000");
    // Sum over the three runs: 12000 + 900 + 500. The high values all come from the first run.
    EXPECT_EQ(recordText(pScene, "TotalScoreNum"), "13400");
    EXPECT_EQ(recordText(pScene, "HighDistanceNum"), "1500");
    EXPECT_EQ(recordText(pScene, "TotalDistanceNum"), "2000");
    EXPECT_EQ(recordText(pScene, "HighKillsNum"), "30");
    EXPECT_EQ(recordText(pScene, "TotalKillsNum"), "36");
    EXPECT_EQ(rowTexts(pScene, 1), (std::vector<std::string>{"1", "12000", "1500", "30", "7"}));
    EXPECT_EQ(rowTexts(pScene, 3), (std::vector<std::string>{"3", "500", "200", "2", "1"}));
    // Three runs fill three rows; the rest keep their dashes.
    for (int number = 4; number <= 10; ++number) {
        EXPECT_EQ(rowTexts(pScene, number),
                  (std::vector<std::string>{"-", "--------", "--------", "--------", "--------"}));
    }
}

TEST_F(StatusSceneTest, HeroIconsOnlyForHeroesOfTheRoster) {
    // Descending points put these in rows 1 to 3: a known hero, a number outside the roster and an
    // id that is no number.
    addRun(300, 1, 1, 1, "3");
    addRun(200, 1, 1, 1, "42");
    addRun(100, 1, 1, 1, "x");
    Scene* pScene = open();
    pump();
    Engine::Node* pPanel = findIn(row(pScene, 1), "PanelChara");
    ASSERT_EQ(pPanel->getChildrenCount(), 1);
    auto* pIcon = dynamic_cast<Engine::ImageView*>(pPanel->getChildren().front());
    ASSERT_NE(pIcon, nullptr);
    EXPECT_EQ(pIcon->getTexturePath(), "Ui/Image/animation/yuusya/03/run_a.png");
    EXPECT_EQ(pIcon->getAnchorPoint(), Engine::Vec2(0.5f, 0.0f));
    EXPECT_EQ(pIcon->getPosition(), Engine::Vec2(30, 0));
    EXPECT_EQ(findIn(row(pScene, 2), "PanelChara")->getChildrenCount(), 0);
    EXPECT_EQ(findIn(row(pScene, 3), "PanelChara")->getChildrenCount(), 0);
}

TEST_F(StatusSceneTest, AFailedCoinRequestKeepsTheBlanks) {
    addRun(300, 1, 1, 1, "3");
    setFailing("api/gamers/getcounter", true);
    Scene* pScene = open();
    pump();
    EXPECT_TRUE(isPopupShown());
    // The run is held locally, yet it stays hidden because the record is filled in only after the
    // coins arrive.
    EXPECT_EQ(recordText(pScene, "HighScoreNum"), "");
    EXPECT_EQ(textIn(row(pScene, 1), "RankNum"), "-");
    EXPECT_EQ(findIn(row(pScene, 1), "PanelChara")->getChildrenCount(), 0);
}

TEST_F(StatusSceneTest, EveryThirdCreationShowsAnInterstitial) {
    // Running totals after each creation: they rise at the third and the sixth.
    const int expected[] = {0, 0, 1, 1, 1, 2};
    for (int i = 0; i < 6; ++i) {
        open();
        pump();
        EXPECT_EQ(mInterstitialCount, expected[i]) << "creation " << i + 1;
    }
}

TEST_F(StatusSceneTest, BackPopsToTheScreenBeneath) {
    Scene* pScene = open();
    pump();
    root()->pushScene(Scene::create(), false);
    pump();
    // Proves the second screen is on top; otherwise the final check could pass without any pop.
    ASSERT_NE(top(), pScene);
    tapped(findIn(top(), "BtnBack"));
    EXPECT_EQ(top(), pScene);
    EXPECT_TRUE(pScene->isVisible());
}

}  // namespace
