/*
 * Drives the ranking screen against lists of generated entries and checks its paging, its three
 * tabs, the panel with the player's own entry, the hero icons and the interstitial count. A test
 * sets rankings and own entries first and then calls open, which waits for the replies; each later
 * tap that loads something needs its own pump. Two kinds of evidence are used: the paths the
 * server was asked for and the texts and colours of the nodes.
 */
#include <gtest/gtest.h>

#include "App/Scene/Menu/MenuFixture.h"
#include "App/Scene/Ranking/Scene.h"
#include "App/Scene/Ranking/Score.h"
#include "App/Scene/ShowingCounts.h"
#include "Engine/Widget/ImageView.h"
#include "Engine/Widget/ListView.h"

namespace {

using App::Scene::Ranking::Scene;

// Entries 1..n of a kind; the player's own entry has id 1000 + its rank.
std::vector<std::string> makeEntries(int n, int myRank = 0) {
    std::vector<std::string> entries;
    // Scores fall as the rank grows, so the list is already best first: rank 1 has 99999, 4999 and
    // 499, rank 25 has 99975, 4975 and 475. The default myRank of 0 matches no rank and so marks
    // no entry as the player's.
    for (int rank = 1; rank <= n; ++rank) {
        const long long id = rank == myRank ? 1000 + rank : rank;
        entries.push_back(TestSupport::MenuFixture::entry(id, rank, "p" + std::to_string(rank), 100000 - rank,
                                                          5000 - rank, 500 - rank, "3"));
    }
    return entries;
}

class RankingSceneTest : public TestSupport::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        ASSERT_NE(startMenu(), nullptr);
        // The counts outlive the scenes, so openings made by an earlier test in the same process
        // would shift the interstitial figures.
        App::Scene::ShowingCounts::resetForTesting();
    }

    Scene* open() {
        Scene* pScene = Scene::create();
        root()->changeScene(pScene, false);
        // The list is filled from replies, so the rows are not ready to read until these have
        // arrived.
        pump();
        return pScene;
    }
    // Slot 1..10 of the list and its row.
    Engine::Node* slot(Scene* pScene, int number) {
        // The item holds a "Panel", and the row is that panel's first child. Numbers start at 1
        // while list indexes start at 0; the row must already be there, because front() needs a
        // child.
        auto* pList = dynamic_cast<Engine::ListView*>(findIn(pScene, "ListViewRecord"));
        return pList != nullptr ? pList->getItem(number - 1)->getChildByName("Panel")->getChildren().front()
                                : nullptr;
    }
    std::string rowText(Scene* pScene, int number, const std::string& name) {
        return textIn(slot(pScene, number), name);
    }
    Engine::Color3B rowTint(Scene* pScene, int number) {
        // This is the colour set on the background itself, not the one it is displayed with.
        return findIn(slot(pScene, number), "Background")->getColor();
    }
    std::string myText(Scene* pScene, const std::string& name) {
        // Takes a direct child of MyInfo, because the header and the rows have texts with the same
        // names.
        return textOf(findIn(pScene, "MyInfo")->getChildByName(name));
    }
    // This overload hides the base class's textOf(name), so inside this class a text is looked up
    // by node.
    static std::string textOf(Engine::Node* pNode) {
        auto* pText = dynamic_cast<Engine::Text*>(pNode);
        return pText != nullptr ? pText->getString() : "<no text>";
    }
};

TEST_F(RankingSceneTest, OpeningLoadsTheOwnEntryThenElevenOfThePointsRanking) {
    Scene* pScene = open();
    // The order counts: own entry first, then the list. The ranking with type 0 is number 1 in the
    // path, followed by offset 0 and a count of 11, one more than the rows.
    EXPECT_EQ(mServer.getPaths(),
              (std::vector<std::string>{"api/rankings/selfrank/1/", "api/rankings/get/1/0/11/"}));
    EXPECT_EQ(pScene->getRankingType(), 0);
    EXPECT_EQ(textOf(findIn(pScene, "ImageHeader")->getChildByName("Score")), "スコア");
    // The tab in use is disabled and highlighted, so tapping it again cannot reload the list.
    EXPECT_FALSE(findIn(pScene, "TabScore")->isEnabled());
    EXPECT_TRUE(findIn(pScene, "TabScore")->isHighlighted());
    EXPECT_TRUE(findIn(pScene, "TabDistance")->isEnabled());
    EXPECT_FALSE(isSpinnerShown());
}

TEST_F(RankingSceneTest, PagesOfTenWithTheEleventhTellingOfANextPage) {
    // With 25 entries the pages start at offsets 0, 10 and 20 and receive 11, 11 and 5 entries.
    // The eleventh is never a row; it only makes hasNextPage true.
    setRanking(0, makeEntries(25));
    Scene* pScene = open();
    EXPECT_EQ(pScene->getPage(), 0);
    EXPECT_FALSE(pScene->hasPrevPage());
    EXPECT_TRUE(pScene->hasNextPage());
    EXPECT_EQ(rowText(pScene, 1, "RankNum"), "1");
    EXPECT_EQ(rowText(pScene, 10, "RankNum"), "10");
    EXPECT_EQ(rowText(pScene, 10, "Name"), "p10");

    // "Prev" on the first page asks for nothing.
    size_t before = mServer.getPaths().size();
    tapped(findIn(pScene, "Prev"));
    pump();
    EXPECT_TRUE(pathsAfter(before).empty());

    tapped(findIn(pScene, "Next"));
    pump();
    // before still dates from ahead of the "Prev" tap, which added no path, so the last path is
    // the one from "Next". Page 1 starts at offset 10.
    EXPECT_EQ(pathsAfter(before).back(), "api/rankings/get/1/10/11/");
    EXPECT_EQ(pScene->getPage(), 1);
    EXPECT_TRUE(pScene->hasPrevPage());
    EXPECT_EQ(rowText(pScene, 1, "RankNum"), "11");

    // The last page: five entries, the other rows blank, no next page.
    tapped(findIn(pScene, "Next"));
    pump();
    EXPECT_EQ(pScene->getPage(), 2);
    EXPECT_FALSE(pScene->hasNextPage());
    EXPECT_EQ(rowText(pScene, 5, "RankNum"), "25");
    // A blank row has its own texts, which also shows that the rows of the previous page were
    // cleared.
    EXPECT_EQ(rowText(pScene, 6, "RankNum"), "-");
    EXPECT_EQ(rowText(pScene, 6, "Name"), "");
    EXPECT_EQ(rowText(pScene, 6, "Score"), "--------");
    before = mServer.getPaths().size();
    tapped(findIn(pScene, "Next"));
    pump();
    EXPECT_TRUE(pathsAfter(before).empty());

    tapped(findIn(pScene, "Prev"));
    pump();
    EXPECT_EQ(pathsAfter(before).back(), "api/rankings/get/1/10/11/");
    EXPECT_EQ(pScene->getPage(), 1);
}

TEST_F(RankingSceneTest, ExactlyTenEntriesHaveNoNextPage) {
    // The boundary case: eleven are asked for and ten come back, so the tenth row is filled and no
    // further page is offered.
    setRanking(0, makeEntries(10));
    Scene* pScene = open();
    EXPECT_FALSE(pScene->hasNextPage());
    EXPECT_EQ(rowText(pScene, 10, "RankNum"), "10");
}

TEST_F(RankingSceneTest, OwnPanelTextsForEachKind) {
    struct Case {
        const char* tab;
        int kind;
        const char* title;
        const char* caption;
        const char* value;
        const char* noEntry;
        const char* rowValue;
    };
    // The score tab stands last because the screen opens on it and its button is disabled then; by
    // its turn the kills tab is in use.
    const Case cases[] = {
        {"TabDistance", 1, "距離", "Best 距離", "4975ｍ", "-ｍ", "4999"},
        {"TabKills", 2, "撃破", "Best 撃破数", "475体", "-体", "499"},
        {"TabScore", 0, "スコア", "Best スコア", "12345点", "-点", "99999"},
    };
    for (int kind = 0; kind < 3; ++kind) setRanking(kind, makeEntries(30, 25));
    Scene* pScene = open();
    // No own entry exists yet, so the panel shows dashes although the list itself contains
    // entries.
    EXPECT_EQ(myText(pScene, "Score"), "Best スコア");
    EXPECT_EQ(myText(pScene, "ScoreNum"), "-点");
    EXPECT_EQ(myText(pScene, "Rank"), "現在 - 位");
    EXPECT_EQ(myText(pScene, "Name"), "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        setMyScore(c.kind, "null");
        tapped(findIn(pScene, c.tab));
        pump();
        EXPECT_EQ(textOf(findIn(pScene, "ImageHeader")->getChildByName("Score")), c.title);
        EXPECT_EQ(myText(pScene, "Score"), c.caption);
        EXPECT_EQ(myText(pScene, "ScoreNum"), c.noEntry);
        EXPECT_EQ(myText(pScene, "Rank"), "現在 - 位");
        EXPECT_EQ(rowText(pScene, 1, "Score"), c.rowValue);

        setMyScore(c.kind, entry(1025, 25, "me", 12345, 4975, 475, "3"));
        // The current tab cannot be tapped, so the new own entry is fetched by going to another
        // tab and back. The detour is the score tab, or the distance tab when score is the one
        // tested.
        tapped(findIn(pScene, c.kind == 0 ? "TabDistance" : "TabScore"));
        pump();
        tapped(findIn(pScene, c.tab));
        pump();
        EXPECT_EQ(myText(pScene, "Name"), "me");
        EXPECT_EQ(myText(pScene, "Score"), c.caption);
        // Each kind takes another field of the same entry: 12345 from score1, 4975 from score2 and
        // 475 from score3.
        EXPECT_EQ(myText(pScene, "ScoreNum"), c.value);
        EXPECT_EQ(myText(pScene, "Rank"), "現在 25 位");
        EXPECT_FALSE(findIn(pScene, c.tab)->isEnabled());
        // Owning rank 25 does not move the list: a tab change starts at the first page.
        EXPECT_EQ(pScene->getPage(), 0);
    }
}

TEST_F(RankingSceneTest, MyRankLoadsThePageOfTheOwnEntryWithItsRowTinted) {
    setRanking(1, makeEntries(40, 25));
    // This entry and the one in the list share id 1025 and rank 25 but differ in name, so the two
    // sources can be told apart.
    setMyScore(1, entry(1025, 25, "me", 10, 4975, 1, "3"));
    Scene* pScene = open();
    tapped(findIn(pScene, "TabDistance"));
    pump();
    // The first page holds ranks 1 to 10 and the own entry is at 25, so no row may be tinted yet.
    for (int number = 1; number <= 10; ++number)
        EXPECT_EQ(rowTint(pScene, number), Engine::Color3B(255, 255, 255));

    const size_t before = mServer.getPaths().size();
    tapped(findIn(pScene, "MyRank"));
    pump();
    // The own entry is asked for again before the page is chosen. Rank 25 gives page (25 - 1) / 10
    // = 2, so the offset is 20 and the entry lands in row 5.
    EXPECT_EQ(pathsAfter(before),
              (std::vector<std::string>{"api/rankings/selfrank/2/", "api/rankings/get/2/20/11/"}));
    EXPECT_EQ(pScene->getPage(), 2);
    EXPECT_EQ(rowText(pScene, 5, "RankNum"), "25");
    EXPECT_EQ(rowTint(pScene, 5), Engine::Color3B(255, 250, 190));
    EXPECT_EQ(rowTint(pScene, 4), Engine::Color3B(255, 255, 255));
    // The tint stays on the background.
    EXPECT_EQ(findIn(slot(pScene, 5), "RankNum")->getDisplayedColor(), Engine::Color3B(255, 255, 255));
}

TEST_F(RankingSceneTest, MyRankWithoutAnyOwnEntryDoesNothing) {
    setRanking(0, makeEntries(30));
    Scene* pScene = open();
    const size_t before = mServer.getPaths().size();
    tapped(findIn(pScene, "MyRank"));
    pump();
    // Not even the own entry is asked for again when none was known at opening.
    EXPECT_TRUE(pathsAfter(before).empty());
}

TEST_F(RankingSceneTest, RowsShowTheHeroIconOnlyForAHeroOfTheRoster) {
    // Three ids for three cases: "3" has an icon, "42" is a number outside the roster, and the
    // empty string is no number at all.
    setRanking(0, {entry(1, 1, "a", 30, 3, 3, "3"), entry(2, 2, "b", 20, 2, 2, "42"),
                   entry(3, 3, "c", 10, 1, 1, "")});
    Scene* pScene = open();
    Engine::Node* pIconPanel = findIn(slot(pScene, 1), "PanelChara");
    // Fatal on purpose, since the next line takes the first child.
    ASSERT_EQ(pIconPanel->getChildrenCount(), 1);
    auto* pIcon = dynamic_cast<Engine::ImageView*>(pIconPanel->getChildren().front());
    ASSERT_NE(pIcon, nullptr);
    EXPECT_EQ(pIcon->getTexturePath(), "Ui/Image/animation/yuusya/03/run_a.png");
    EXPECT_FLOAT_EQ(pIcon->getScale(), 0.5f);
    // 30 is half the width of the 60-wide PanelChara, so the icon is centred across it.
    EXPECT_EQ(pIcon->getPosition(), Engine::Vec2(30, 0));
    EXPECT_EQ(findIn(slot(pScene, 2), "PanelChara")->getChildrenCount(), 0);
    EXPECT_EQ(findIn(slot(pScene, 3), "PanelChara")->getChildrenCount(), 0);
}

TEST_F(RankingSceneTest, AFailedPageKeepsWhatWasShown) {
    setRanking(0, makeEntries(25));
    Scene* pScene = open();
    // Set after opening, so page 0 has loaded. The prefix ends in "get/" and leaves the own-entry
    // request working.
    setFailing("api/rankings/get/", true);
    tapped(findIn(pScene, "Next"));
    pump();
    EXPECT_TRUE(isPopupShown());
    // The page number may only change with a successful reply; if it moved at the tap, "Next"
    // would skip a page after an error.
    EXPECT_EQ(pScene->getPage(), 0);
    EXPECT_FALSE(pScene->hasPrevPage());
    EXPECT_EQ(rowText(pScene, 1, "RankNum"), "1");
}

TEST_F(RankingSceneTest, EveryThirdOpeningShowsAnInterstitial) {
    // The third and sixth openings raise the count. Each pass replaces the scene, so the count
    // cannot be kept in the scene itself.
    const int expected[] = {0, 0, 1, 1, 1, 2, 2};
    for (int i = 0; i < 7; ++i) {
        open();
        EXPECT_EQ(mInterstitialCount, expected[i]) << "opening " << i + 1;
    }
}

}  // namespace
