#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "App/Data/HeroList.h"
#include "App/Resource/String.h"
#include "App/Resource/UserFile.h"
#include "App/Scene/MenuSceneFixture.h"
#include "App/Scene/Option/Scene.h"
#include "App/Scene/Ranking/Scene.h"
#include "App/Scene/Result/CoinPayout.h"
#include "App/Scene/Select/Hero.h"
#include "App/Scene/Select/Princess.h"
#include "App/Scene/Select/Scene.h"
#include "App/Scene/ShowingCounts.h"
#include "App/Scene/Status/Scene.h"
#include "AssetGen/Layouts/LayoutBuilder.h"
#include "Engine/Storage/UserDefault.h"
#include "Engine/Widget/ListView.h"
#include "Library/Ui/Ui.h"
#include "Library/Utility/Utility.h"

namespace {

using App::Scene::Select::Scene;
using TestSupport::TestScreen;

constexpr float ITEM_WIDTH = 300.0f;

using Node = AssetGen::LayoutBuilder::Node;

// Two spacers, the princess, the ten heroes, two spacers: fifteen items of
// one width in a list five items wide.
std::string selectLayout() {
    Node list = Node::listView("ListView").position(102, 300).size(1500, 400).direction("horizontal");
    auto spacer = [](const std::string& name) { return Node::panel(name).size(300, 400); };
    auto tile = [](const std::string& name) {
        return Node::panel(name).size(300, 400).add(
            Node::panel("Animation").size(300, 400).touchEnabled(true));
    };
    list.add(spacer("Space1")).add(spacer("Space2")).add(tile("Princess"));
    for (int i = 1; i <= 10; ++i) list.add(tile("Yuusya" + std::to_string(i)));
    list.add(spacer("Space3")).add(spacer("Space4"));
    auto icons = [](const std::string& name) {
        Node back = Node::panel(name);
        for (int i = 1; i <= 5; ++i) back.add(Node("ImageView", "0" + std::to_string(i)));
        return back;
    };
    AssetGen::LayoutBuilder doc(
        Node::node("Select")
            .add(Node("Button", "BtnStatus").position(100, 900).size(100, 60))
            .add(Node("Button", "BtnRanking").position(250, 900).size(100, 60))
            .add(Node("Button", "BtnOption").position(400, 900).size(100, 60))
            .add(Node::panel("CoinBack")
                     .position(1300, 860)
                     .size(300, 80)
                     .add(Node("Text", "Num").string("0")))
            .add(Node("Text", "Title").position(852, 780).string("-"))
            .add(Node::panel("CharacterInfo")
                     .position(400, 20)
                     .size(900, 250)
                     .visible(false)
                     .add(Node("Text", "Name").string("-"))
                     .add(Node("Text", "Description").string("-"))
                     .add(icons("HpBack"))
                     .add(icons("AtkBack"))
                     .add(Node::panel("HeroBuy").add(Node("Text", "CoinNum").string("-"))))
            .add(std::move(list))
            .add(Node("Button", "ArrowLeft").position(50, 500).size(80, 80))
            .add(Node("Button", "ArrowRight").position(1654, 500).size(80, 80)));
    doc.getTimeline().duration(60);
    return doc.toJson();
}

// A popup covering the screen, with yes and no.
std::string popupLayout(const std::string& name) {
    return AssetGen::LayoutBuilder(
               Node::node(name).add(Node::panel("Back")
                                        .size(1704, 960)
                                        .touchEnabled(true)
                                        .add(Node("Text", "Title").position(852, 600).string("?"))
                                        .add(Node("Button", "BtnYes").position(652, 300).size(200, 80))
                                        .add(Node("Button", "BtnNo").position(1052, 300).size(200, 80))))
        .toJson();
}

// A top node holding one 100 x 100 panel, playing for half a second.
std::string walkLayout(const std::string& top, const std::string& child) {
    AssetGen::LayoutBuilder doc(Node::node(top).add(Node::panel(child).size(100, 100)));
    doc.getTimeline().duration(30);
    return doc.toJson();
}

class SelectSceneTest : public TestSupport::MenuSceneFixture {
protected:
    void SetUp() override {
        MenuSceneFixture::SetUp();
        writeResource("Ui/Layer/Select.csb", selectLayout());
        writeResource("Ui/Layer/BuyCheck.csb", popupLayout("BuyCheck"));
        writeResource("Ui/Layer/Review.csb", popupLayout("Review"));
        writeResource("Ui/Layer/Animation/Princess.csb", walkLayout("P", "Walk"));
        for (int i = 1; i <= 9; ++i) {
            writeResource("Ui/Layer/Animation/Yuusya/0" + std::to_string(i) + "/Run.csb",
                          walkLayout("Walk01", "Run"));
        }
        Engine::HostBridge::getInstance().registerMethod(
            "showAdMobInterstitial", "()V", [this](const std::vector<Engine::HostBridge::Value>&) {
                ++mInterstitialCount;
                return Engine::HostBridge::Value();
            });
        App::Scene::ShowingCounts::resetForTesting();
    }

    // The root scene showing a new select screen whose coin read has come.
    Scene* startSelect() {
        if (startRoot() == nullptr) return nullptr;
        Scene* pScene = Scene::create();
        root()->changeScene(pScene, false);
        settle();
        return pScene;
    }

    Engine::ListView* list() const { return dynamic_cast<Engine::ListView*>(find("ListView")); }
    App::Scene::Select::Unit* tileOf(const std::string& item) const {
        Engine::Node* pPanel = find(item)->getChildByName("Animation");
        return dynamic_cast<App::Scene::Select::Unit*>(pPanel->getChildren().front());
    }
    Engine::Node* animationOf(const std::string& item) const {
        return find(item)->getChildByName("Animation");
    }
    // Scrolls so that the item of this index stands at the centre.
    void centre(int index) {
        list()->jumpToItem(index, Engine::Vec2(0.5f, 0.5f), Engine::Vec2(0.5f, 0.5f));
        frame();
    }

    int mInterstitialCount = 0;
};

TEST(SelectIndexTest, CentreItemOfTheFiveVisibleAndNearestEndOutsideTheList) {
    struct Case {
        float x;
        int count;
        int expected;
    };
    const Case cases[] = {
        {0.0f, 15, 2},                  // at the start the third item is centred
        {-ITEM_WIDTH, 15, 3},           // one item scrolled
        {-ITEM_WIDTH * 1.49f, 15, 3},   // less than half an item more: still the same
        {-ITEM_WIDTH * 1.51f, 15, 4},   // more than half: the next one
        {-ITEM_WIDTH * 10.0f, 15, 12},  // the right end
        {-ITEM_WIDTH * 13.0f, 15, 14},  // bouncing past the right end: the last item
        {-ITEM_WIDTH * 40.0f, 15, 14},
        {ITEM_WIDTH * 4.0f, 15, 0},  // bouncing past the left end: the first item
        {0.0f, 1, 0},                // fewer items than the centre needs
        {0.0f, 0, -1},               // no items: nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Scene::getSelectionIndex(c.x, ITEM_WIDTH, c.count), c.expected)
            << "x " << c.x << " count " << c.count;
    }
}

TEST_F(SelectSceneTest, EveryFifthShowingOfASelectScreenShowsOneInterstitial) {
    Scene* pSelect = startSelect();
    ASSERT_NE(pSelect, nullptr);
    EXPECT_EQ(Scene::getShowCount(), 1);  // entering counts as one
    // Each return from a pushed screen counts; being hidden does not.
    for (int i = 2; i <= 4; ++i) {
        root()->pushScene(TestScreen::create(), false);
        root()->popScene(false);
        EXPECT_EQ(Scene::getShowCount(), i);
    }
    EXPECT_EQ(mInterstitialCount, 0);
    root()->pushScene(TestScreen::create(), false);
    root()->popScene(false);
    EXPECT_EQ(mInterstitialCount, 1);
    EXPECT_EQ(Scene::getShowCount(), 0);

    // The count lives across screens: a new select screen goes on from it.
    for (int i = 0; i < 3; ++i) {
        root()->pushScene(TestScreen::create(), false);
        root()->popScene(false);
    }
    root()->changeScene(Scene::create(), false);
    settle();
    EXPECT_EQ(Scene::getShowCount(), 4);
    root()->pushScene(TestScreen::create(), false);
    root()->popScene(false);
    EXPECT_EQ(mInterstitialCount, 2);
}

TEST_F(SelectSceneTest, MenuButtonsPushTheirScreensOverTheHub) {
    Scene* pSelect = startSelect();
    ASSERT_NE(pSelect, nullptr);
    struct Case {
        const char* button;
        std::function<bool(App::Scene::Base*)> isScreen;
    };
    const Case cases[] = {
        {"BtnStatus",
         [](App::Scene::Base* p) { return dynamic_cast<App::Scene::Status::Scene*>(p) != nullptr; }},
        {"BtnRanking",
         [](App::Scene::Base* p) { return dynamic_cast<App::Scene::Ranking::Scene*>(p) != nullptr; }},
        {"BtnOption",
         [](App::Scene::Base* p) { return dynamic_cast<App::Scene::Option::Scene*>(p) != nullptr; }},
    };
    for (const Case& c : cases) {
        mpAudio->clear();
        tap(find(c.button));
        ASSERT_EQ(root()->getSceneList().size(), 2u) << c.button;
        EXPECT_TRUE(c.isScreen(root()->getSceneList().back())) << c.button;
        EXPECT_FALSE(pSelect->isVisible());
        EXPECT_EQ(mpAudio->countStarts(SE_SCENE), 1) << c.button;
        settle();
        root()->popScene(false);
        EXPECT_TRUE(pSelect->isVisible());
    }
}

TEST_F(SelectSceneTest, ListStartsOneItemInWithTheFirstHeroAndShowsTheCoins) {
    mServer.setCoins(12345);
    Scene* pSelect = startSelect();
    ASSERT_NE(pSelect, nullptr);
    EXPECT_FLOAT_EQ(list()->getInnerContainerPosition().x, -ITEM_WIDTH);
    EXPECT_EQ(pSelect->getSelectedUnit(), tileOf("Yuusya1"));
    EXPECT_EQ(textOf("Num"), "12,345");
    EXPECT_EQ(pSelect->getCoinNum(), 12345);
    EXPECT_TRUE(isShown(find("CharacterInfo")));
    EXPECT_EQ(textOf("Title"), App::Resource::String::SELECT_TITLE_OPENED);
    EXPECT_EQ(textOf("Name"), "駆出しジミー");
    EXPECT_EQ(textOf("Description"), "～勇者になりたい田舎者～");
    // Three lives and one attack of five icons each.
    Engine::Node* pHp = find("HpBack");
    Engine::Node* pAtk = find("AtkBack");
    for (int k = 1; k <= 5; ++k) {
        std::string icon = "0" + std::to_string(k);
        EXPECT_EQ(pHp->getChildByName(icon)->isVisible(), k <= 3) << icon;
        EXPECT_EQ(pAtk->getChildByName(icon)->isVisible(), k <= 1) << icon;
    }
    EXPECT_FALSE(find("HeroBuy")->isVisible());
}

TEST_F(SelectSceneTest, CoinsOfAFailedPayoutArePaidWhenTheScreenIsShown) {
    App::Scene::Result::CoinPayout::addUnpaidCoinNum(35);
    mServer.setCoins(100);
    Scene* pSelect = startSelect();
    ASSERT_NE(pSelect, nullptr);
    EXPECT_EQ(mServer.getCoins(), 135);
    EXPECT_EQ(textOf("Num"), "135");
    EXPECT_EQ(App::Scene::Result::CoinPayout::getUnpaidCoinNum(), 0);
    // Nothing left to pay: the next screen only reads.
    root()->changeScene(Scene::create(), false);
    settle();
    EXPECT_EQ(mServer.count("api/gamers/setcounter/"), 1);
    EXPECT_EQ(textOf("Num"), "135");
}

// A coin read (or the payout before it) that fails shows the popup; its OK
// asks again, so the box is filled once the server answers, never left blank.
TEST_F(SelectSceneTest, OkOnAFailedCoinReadAsksAgainUntilTheBoxShowsTheCoins) {
    ASSERT_NE(startRoot(), nullptr);
    for (const char* failing : {"api/gamers/getcounter/", "api/gamers/setcounter/"}) {
        SCOPED_TRACE(failing);
        const bool isPayout = std::string(failing) == "api/gamers/setcounter/";
        if (isPayout) App::Scene::Result::CoinPayout::addUnpaidCoinNum(5);
        mServer.setCoins(70);
        // The route runs under the fake server's lock: it keeps its own count.
        auto failures = std::make_shared<std::atomic<int>>(2);
        mServer.setRoute(failing, [failures](const std::string& path) -> std::string {
            if (failures->fetch_sub(1) > 0) return "";
            return path.rfind("api/gamers/setcounter/", 0) == 0 ? R"({"result":0})"
                                                                : R"({"result":0,"value":70})";
        });
        Scene* pSelect = Scene::create();
        root()->changeScene(pSelect, false);
        settle();
        for (int attempt = 0; attempt < 2; ++attempt) {
            ASSERT_TRUE(isShown(find("ErrorPopUp"))) << "attempt " << attempt;
            EXPECT_EQ(textOf("Num"), "");
            tap(find("ErrorPopUp")->getChildByName("Back")->getChildByName("BtnOk"));
            settle();
        }
        EXPECT_FALSE(isShown(find("ErrorPopUp")));
        EXPECT_EQ(textOf("Num"), isPayout ? "75" : "70");
        EXPECT_EQ(pSelect->getCoinNum(), isPayout ? 75 : 70);
        EXPECT_EQ(App::Scene::Result::CoinPayout::getUnpaidCoinNum(), 0);
        mServer.setRoute(failing, [](const std::string& path) -> std::string {
            return path.rfind("api/gamers/setcounter/", 0) == 0 ? R"({"result":0})"
                                                                : R"({"result":0,"value":70})";
        });
    }
}

// Each arrow brings the next tile to the centre as a drag that snaps would,
// and stops at the princess and at the last hero.
TEST_F(SelectSceneTest, ArrowsMoveTheListOneTileAndStopAtTheEnds) {
    Scene* pSelect = startSelect();
    ASSERT_NE(pSelect, nullptr);
    struct Step {
        const char* arrow;
        const char* centred;
    };
    std::vector<Step> steps = {{"ArrowRight", "Yuusya2"}, {"ArrowRight", "Yuusya3"},
                               {"ArrowLeft", "Yuusya2"},  {"ArrowLeft", "Yuusya1"},
                               {"ArrowLeft", "Princess"}, {"ArrowLeft", "Princess"}};
    for (int i = 0; i < 12; ++i) steps.push_back({"ArrowRight", i < 9 ? nullptr : "Yuusya10"});
    for (const Step& step : steps) {
        const size_t before = mpAudio->started().size();
        tap(find(step.arrow));
        for (int i = 0; i < 15; ++i) frame();
        if (step.centred == nullptr) continue;
        SCOPED_TRACE(std::string(step.arrow) + " to " + step.centred);
        EXPECT_EQ(pSelect->getSelectedUnit(), tileOf(step.centred));
        // Stopped exactly on the tile, as the snap after a drag leaves it.
        const float x = list()->getInnerContainerPosition().x;
        EXPECT_NEAR(x / ITEM_WIDTH, std::round(x / ITEM_WIDTH), 0.001f);
        // Like a drag, it makes no sound.
        EXPECT_EQ(mpAudio->started().size(), before);
    }
}

TEST_F(SelectSceneTest, InfoPanelFollowsTheCentreWhileDraggingAndBouncingPastTheEnds) {
    mServer.setCoins(99999);
    Scene* pSelect = startSelect();
    ASSERT_NE(pSelect, nullptr);
    Engine::AdKit& ads = Engine::AdKit::getInstance();
    int walls = ads.getFullScreenShowCount();
    // The princess away from the centre opens nothing.
    tap(animationOf("Princess"));
    EXPECT_EQ(ads.getFullScreenShowCount(), walls);
    App::Scene::Select::Unit* pSecond = tileOf("Yuusya2");
    // Two items to the left in ten steps: the second hero is centred half
    // way through, before the touch ends.
    bool isSecondSeen = false;
    drag(list(), -2.0f * ITEM_WIDTH, 0.0f, 10, [&](int) {
        if (pSelect->getSelectedUnit() == pSecond) {
            isSecondSeen = true;
            EXPECT_EQ(textOf("Name"), "勇者クリス");
            EXPECT_EQ(textOf("Title"), App::Resource::String::SELECT_TITLE_CLOSED);
        }
    });
    EXPECT_TRUE(isSecondSeen);
    // Once the list has come to rest, the snapped centre item is selected.
    advance(2.0f);
    int centre = list()->getCurrentCenterItemIndex();
    EXPECT_GE(centre, 5);
    EXPECT_EQ(pSelect->getSelectedUnit(), tileOf("Yuusya" + std::to_string(centre - 2)));

    // Far past the right end: the list bounces, the centre leaves the items,
    // and the last hero stays selected.
    drag(list(), -20.0f * ITEM_WIDTH, 0.0f, 20, [&](int) { ASSERT_NE(pSelect->getSelectedUnit(), nullptr); });
    EXPECT_EQ(pSelect->getSelectedUnit(), tileOf("Yuusya10"));
    advance(2.0f);
    EXPECT_EQ(pSelect->getSelectedUnit(), tileOf("Yuusya10"));
    // The placeholder shows its subtitle and no price.
    EXPECT_EQ(textOf("Name"), "???");
    EXPECT_EQ(textOf("Description"), "coming soon...");
    EXPECT_FALSE(isShown(find("HeroBuy")));
    // It cannot be bought, whatever the coins.
    tap(animationOf("Yuusya10"));
    EXPECT_FALSE(isShown(find("BuyCheck")));

    // Far past the left end: the princess, who hides the hero figures.
    drag(list(), 30.0f * ITEM_WIDTH, 0.0f, 20);
    EXPECT_EQ(pSelect->getSelectedUnit(), tileOf("Princess"));
    advance(2.0f);
    EXPECT_EQ(pSelect->getSelectedUnit(), tileOf("Princess"));
    EXPECT_EQ(textOf("Title"), App::Resource::String::SELECT_TITLE_PRINCESS);
    EXPECT_FALSE(isShown(find("HpBack")));
    EXPECT_FALSE(isShown(find("AtkBack")));
    EXPECT_FALSE(isShown(find("HeroBuy")));
    // At the centre she opens the offer wall.
    tap(animationOf("Princess"));
    EXPECT_EQ(ads.getFullScreenShowCount(), walls + 1);
    EXPECT_STREQ(ads.getLastFullScreenSpot().c_str(), Library::Advertisement::IMOBILE_SPOT_ID_WALL);
}

TEST_F(SelectSceneTest, BuyingTheSecondHeroPaysOnTheServerAndSavesTheFlags) {
    mServer.setCoins(150);
    Scene* pSelect = startSelect();
    ASSERT_NE(pSelect, nullptr);
    centre(4);
    ASSERT_EQ(pSelect->getSelectedUnit(), tileOf("Yuusya2"));
    // A hero not owned is a silhouette, standing at his tile's foot.
    Engine::Node* pBody = tileOf("Yuusya2")->getAnimation()->getContent()->getChildByName("Run");
    EXPECT_EQ(pBody->getColor(), Engine::Color3B(0, 0, 0));
    EXPECT_FLOAT_EQ(pBody->getScale(), 1.35f);
    EXPECT_EQ(pBody->getAnchorPoint(), Engine::Vec2(0.125f, 0.0f));
    EXPECT_EQ(textOf("Description"), "");
    EXPECT_EQ(textOf("CoinNum"), "100");
    EXPECT_TRUE(isShown(find("HeroBuy")));

    // A tile away from the centre does nothing.
    tap(animationOf("Yuusya3"));
    EXPECT_FALSE(isShown(find("BuyCheck")));
    tap(animationOf("Yuusya2"));
    ASSERT_TRUE(isShown(find("BuyCheck")));
    tap(find("BuyCheck")->getChildByName("Back")->getChildByName("BtnYes"));
    settle();

    EXPECT_EQ(mServer.getCoins(), 50);
    EXPECT_EQ(mServer.count("api/gamers/setcounter/1/50/"), 1);
    EXPECT_EQ(textOf("Num"), "50");
    EXPECT_TRUE(tileOf("Yuusya2")->isOpened());
    EXPECT_EQ(pBody->getColor(), Engine::Color3B(255, 255, 255));
    EXPECT_EQ(textOf("Title"), App::Resource::String::SELECT_TITLE_OPENED);
    EXPECT_EQ(textOf("Name"), "勇者クリス");
    EXPECT_EQ(root()->getGlobalHeroFlagData()->to_string(), "0000000011");
    // On disk, not only in the loaded store.
    Engine::UserDefault::purge();
    EXPECT_EQ(Engine::UserDefault::getInstance()->getString(App::Resource::USER_FILE_KEY_HERO_FLAG),
              "0000000011");
}

TEST_F(SelectSceneTest, PurchaseIsCheckedAgainstTheCacheAndTheServer) {
    // Fewer cached coins than the price: no popup at all.
    mServer.setCoins(99);
    Scene* pSelect = startSelect();
    ASSERT_NE(pSelect, nullptr);
    centre(4);
    tap(animationOf("Yuusya2"));
    EXPECT_FALSE(isShown(find("BuyCheck")));

    // Enough cached coins, but another device spent them meanwhile: yes ends
    // with the hero closed and the display corrected, nothing written.
    mServer.setCoins(100);
    root()->changeScene(Scene::create(), false);
    settle();
    pSelect = dynamic_cast<Scene*>(root()->getSceneList().back());
    centre(4);
    tap(animationOf("Yuusya2"));
    ASSERT_TRUE(isShown(find("BuyCheck")));
    mServer.setCoins(60);
    tap(find("BuyCheck")->getChildByName("Back")->getChildByName("BtnYes"));
    settle();
    EXPECT_FALSE(tileOf("Yuusya2")->isOpened());
    EXPECT_EQ(textOf("Num"), "60");
    EXPECT_EQ(pSelect->getCoinNum(), 60);
    EXPECT_EQ(mServer.count("api/gamers/setcounter/"), 0);
    EXPECT_EQ(root()->getGlobalHeroFlagData()->to_string(), "0000000001");
    EXPECT_FALSE(isShown(find("Spinner")));
}

TEST_F(SelectSceneTest, ReviewPaysAThousandOnTheServerCountAndIsNeverAskedAgain) {
    mServer.setCoins(10);
    Scene* pSelect = startSelect();
    ASSERT_NE(pSelect, nullptr);
    // About one call in three shows the request.
    int shown = 0;
    Library::Utility::seedForTesting(3);
    for (int i = 0; i < 300; ++i) {
        find("Review")->getParent()->getParent()->setVisible(false);
        pSelect->showReviewPopup();
        shown += isShown(find("Review")) ? 1 : 0;
    }
    EXPECT_GT(shown, 70);
    EXPECT_LT(shown, 130);

    std::vector<std::string> opened;
    Engine::HostBridge::getInstance().setUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // The server's count has grown since the screen read it.
    mServer.setCoins(500);
    Engine::Node* pPopup = find("Review")->getParent()->getParent();
    pPopup->setVisible(true);
    Engine::Text* pTitle =
        dynamic_cast<Engine::Text*>(find("Review")->getChildByName("Back")->getChildByName("Title"));
    ASSERT_NE(pTitle, nullptr);
    EXPECT_EQ(pTitle->getString(), App::Resource::String::REVIEW_POPUP_TITLE);
    tap(find("Review")->getChildByName("Back")->getChildByName("BtnYes"));
    settle();
    EXPECT_EQ(mServer.getCoins(), 1500);
    EXPECT_TRUE(root()->getGlobalOptionData()->mIsReviewed);
    Engine::UserDefault::purge();
    EXPECT_TRUE(Engine::UserDefault::getInstance()->getBool(App::Resource::USER_FILE_KEY_REVIEW));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(isShown(pPopup));  // until the short wait is over
    advance(0.2f);
    EXPECT_FALSE(isShown(pPopup));
    EXPECT_FALSE(isShown(find("Spinner")));
    EXPECT_EQ(textOf("Num"), "1,500");

    for (int i = 0; i < 30; ++i) pSelect->showReviewPopup();
    EXPECT_FALSE(isShown(pPopup));
}

}  // namespace
