/*
 * Runs the tutorial, pause and game-over overlays on a test screen, with small layouts in place of
 * the real ones. Taps and visibility changes go in; callbacks, host bridge calls and widget states
 * are checked. The game-over tests also talk to a local HTTP server that keeps a coin counter, so
 * they must let the requests settle before looking at the result. Showing counts, the HTTP client
 * and the server address outlive an overlay and are therefore reset around each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "App/Model/Base.h"
#include "App/Resource/StoreUrl.h"
#include "App/Resource/String.h"
#include "App/Scene/Action/GameOver.h"
#include "App/Scene/Action/Pause.h"
#include "App/Scene/Action/Tutorial.h"
#include "App/Scene/Main/RootSceneFixture.h"
#include "App/Scene/Select/Scene.h"
#include "App/Scene/ShowingCounts.h"
#include "AssetGen/Layouts/LayoutBuilder.h"
#include "Engine/Network/HttpClient.h"
#include "Engine/Platform/HostBridge.h"
#include "Library/Ui/Ui.h"
#include "Support/LoopbackHttpServer.h"

using App::Scene::Action::GameOver;
using App::Scene::Action::Pause;
using App::Scene::Action::Tutorial;
using TestSupport::LoopbackHttpServer;

namespace {

using Node = AssetGen::LayoutBuilder::Node;

// A document whose top node holds one design-sized "Back" panel with the given children.
std::string onBack(const std::string& top, std::initializer_list<Node> children) {
    // The children of an initializer list are const and have to be copied in; the finished panel
    // can be moved.
    Node back = Node::panel("Back").size(1704, 960);
    for (const Node& child : children) back.add(child);
    return AssetGen::LayoutBuilder(Node::node(top).add(std::move(back))).toJson();
}

// All buttons are 100 high. The layouts space them so that no two overlap and a tap meets one
// button only.
Node button(const std::string& name, int w, int x, int y) {
    return Node("Button", name).size(w, 100).position(x, y);
}

std::string howToLayout() {
    return onBack("HowTo", {Node::panel("Panel01").size(1704, 960), Node::panel("Panel02").size(1704, 960),
                            Node::panel("Panel03").size(1704, 960), Node::panel("Panel04").size(1704, 960),
                            button("BtnPrev", 200, 300, 100), button("BtnNext", 200, 1400, 100),
                            button("BtnClose", 200, 1600, 860)});
}

// In this overlay BtnRevival closes the pause, while BtnTwitter leaves the run for the select
// screen.
std::string pauseLayout() {
    return onBack("Pause", {button("BtnTwitter", 300, 600, 400), button("BtnRevival", 300, 1100, 400)});
}

// Here BtnRevival pays with coins, BtnTwitter shares a text and revives without coins, and BtnEnd
// ends the run.
std::string gameOverLayout() {
    return onBack("GameOver", {button("BtnRevival", 300, 400, 300), button("BtnTwitter", 300, 850, 300),
                               button("BtnEnd", 300, 1300, 300)});
}

// Puts the three layouts in place, starts a screen to hang overlays on and records the two host
// calls the overlays make, so that tests can count interstitials and read shared texts.
class OverlayTest : public TestSupport::RootSceneFixture {
protected:
    void SetUp() override {
        RootSceneFixture::SetUp();
        writeResource("Ui/Layer/GamePlay/HowTo.csb", howToLayout());
        writeResource("Ui/Layer/GamePlay/Pause.csb", pauseLayout());
        writeResource("Ui/Layer/GamePlay/GameOver.csb", gameOverLayout());
        // A fresh client has no requests pending from an earlier test, which settleNetwork() would
        // otherwise wait for.
        Engine::HttpClient::destroyInstance();
        App::Scene::ShowingCounts::resetForTesting();
        mpScreen = startWithScreen();
        ASSERT_NE(mpScreen, nullptr);
        // The handlers capture the fixture and write to its members. The signatures are in JNI
        // form: the first takes nothing and returns nothing, the second takes a string and returns
        // a boolean.
        Engine::HostBridge::getInstance().registerMethod(
            "showAdMobInterstitial", "()V", [this](const std::vector<Engine::HostBridge::Value>&) {
                ++mInterstitialNum;
                return Engine::HostBridge::Value();
            });
        Engine::HostBridge::getInstance().registerMethod(
            "sendInviteTwitter", "(Ljava/lang/String;)Z",
            [this](const std::vector<Engine::HostBridge::Value>& args) {
                // A call without arguments is still recorded, as an empty text, so the size of the
                // list stays the number of calls.
                mSharedTexts.push_back(args.empty() ? std::string() : args[0].asString());
                return Engine::HostBridge::Value(true);
            });
    }
    void TearDown() override {
        Engine::HttpClient::destroyInstance();
        // A test's server is a local of its body and is already gone here, so the address must not
        // stay set for the next test.
        App::Model::Base::setServerAddress("");
        App::Scene::ShowingCounts::resetForTesting();
        RootSceneFixture::TearDown();
    }

    // Searches below the given overlay only, because the same button name occurs in several
    // overlays and two of them can be on the screen at once.
    Engine::Widget* child(Engine::Node* overlay, const char* name) {
        return Library::Ui::Utility::searchChildByName(overlay, name);
    }
    // Frames until every request has been answered, then one more for what
    // the answers started.
    void settleNetwork() {
        Engine::HttpClient* client = Engine::HttpClient::getInstance();
        // The count is read again after each frame, so a request started by an answer is waited
        // for too. A failed wait leaves only this method; the calling test goes on.
        while (client->getPendingCount() > 0) {
            ASSERT_TRUE(client->waitForAnswer(10.0));
            frame();
        }
        frame();
    }
    bool isSpinnerShown() { return find("Spinner")->isVisible(); }

    TestSupport::TestScreen* mpScreen = nullptr;
    int mInterstitialNum = 0;
    std::vector<std::string> mSharedTexts;
};

// A server that holds the player's coin counter and answers the two counter
// requests; with isBroken every answer is a database failure.
struct CoinServer {
    // The tests set the balance before the overlay asks for it and read it back to see what was
    // paid.
    int mCoinNum = 0;
    bool mIsBroken = false;
    // Declared last on purpose: the handler uses the members above through this, so they have to
    // exist before the server starts and until it is destroyed. For the same reason the object
    // must not be copied or moved.
    LoopbackHttpServer mServer{[this](const LoopbackHttpServer::Request& request) {
        LoopbackHttpServer::Reply reply;
        // This failure is also the answer to a request for anything but the two counters.
        reply.body = "{\"result\":-3}";
        if (mIsBroken) return reply;
        if (request.target.find("api/gamers/getcounter/1") != std::string::npos) {
            reply.body = "{\"result\":0,\"value\":" + std::to_string(mCoinNum) + "}";
        } else if (request.target.find("api/gamers/setcounter/1/") != std::string::npos) {
            // ".../setcounter/1/<count>", with or without a closing '/'.
            std::string target = request.target;
            // With the slash left on, the part after the last one would be empty and atoi would
            // store 0: ".../1/300/" has to become ".../1/300" to give 300.
            if (!target.empty() && target.back() == '/') target.pop_back();
            mCoinNum = std::atoi(target.substr(target.rfind('/') + 1).c_str());
            reply.body = "{\"result\":0}";
        }
        return reply;
    }};
};

}  // namespace

TEST_F(OverlayTest, TutorialTurnsItsFourPagesWithTheButtonsAtTheEndsHidden) {
    Tutorial* tutorial = Tutorial::create();
    ASSERT_NE(tutorial, nullptr);
    mpScreen->addChild(tutorial);
    Engine::Widget* prev = child(tutorial, "BtnPrev");
    Engine::Widget* next = child(tutorial, "BtnNext");

    // Gives the one visible page counted from 0, so Panel01 is page 0; -1 means that none is
    // visible and -2 that more than one is.
    auto shownPage = [&]() {
        int shown = -1;
        for (int i = 0; i < 4; ++i) {
            if (child(tutorial, ("Panel0" + std::to_string(i + 1)).c_str())->isVisible()) {
                if (shown != -1) return -2;  // two pages at once
                shown = i;
            }
        }
        return shown;
    };
    EXPECT_EQ(shownPage(), 0);
    EXPECT_FALSE(prev->isVisible());
    EXPECT_TRUE(next->isVisible());

    struct Case {
        bool isNext;
        int page;
        bool isPrevShown;
        bool isNextShown;
    };
    // The taps build on each other: forward to the last page and once beyond, then back to the
    // first and once beyond.
    const Case cases[] = {
        {true, 1, true, true},   {true, 2, true, true},
        {true, 3, true, false},  {true, 3, true, false},  // a hidden button does not react
        {false, 2, true, true},  {false, 1, true, true},
        {false, 0, false, true}, {false, 0, false, true},
    };
    for (const Case& c : cases) {
        tap(c.isNext ? next : prev);
        EXPECT_EQ(shownPage(), c.page);
        EXPECT_EQ(tutorial->getPage(), c.page);
        EXPECT_EQ(prev->isVisible(), c.isPrevShown) << "page " << c.page;
        EXPECT_EQ(next->isVisible(), c.isNextShown) << "page " << c.page;
    }
}

TEST_F(OverlayTest, ClosingTheTutorialOnAnyPageEndsIt) {
    for (int page = 0; page < 4; ++page) {
        Tutorial* tutorial = Tutorial::create();
        mpScreen->addChild(tutorial);
        int ended = 0;
        // The callback removes the overlay that is calling it, so closing has to work when the
        // overlay goes away during its own tap. The pointer is not used after that tap.
        tutorial->setEndCallback([&ended, tutorial]() {
            ++ended;
            tutorial->removeFromParent();
        });
        for (int i = 0; i < page; ++i) tap(child(tutorial, "BtnNext"));
        ASSERT_EQ(tutorial->getPage(), page);
        tap(child(tutorial, "BtnClose"));
        EXPECT_EQ(ended, 1) << "page " << page;
        frame();
    }
}

TEST_F(OverlayTest, EverySecondPauseShowingInTheProcessBringsAnInterstitial) {
    Pause* first = Pause::create();
    ASSERT_NE(first, nullptr);
    mpScreen->addChild(first);
    first->setVisible(false);  // as the scene hides it after creation
    EXPECT_EQ(mInterstitialNum, 0);

    struct Case {
        bool isShown;
        int interstitials;
    };
    // Only showings count, not hidings: the first brings nothing, the second an interstitial, the
    // third nothing. The overlay created below makes the fourth and brings the total to 2.
    const Case cases[] = {{true, 0}, {false, 0}, {true, 1}, {false, 1}, {true, 1}};
    for (const Case& c : cases) {
        first->setVisible(c.isShown);
        EXPECT_EQ(mInterstitialNum, c.interstitials);
    }

    // The count goes on in the next run's overlay.
    Pause* second = Pause::create();
    mpScreen->addChild(second);
    second->setVisible(false);
    second->setVisible(true);
    EXPECT_EQ(mInterstitialNum, 2);
}

TEST_F(OverlayTest, PauseCloseButtonCallsTheEnd) {
    Pause* pause = Pause::create();
    mpScreen->addChild(pause);
    int ended = 0;
    pause->setEndCallback([&ended]() { ++ended; });
    tap(child(pause, "BtnRevival"));
    EXPECT_EQ(ended, 1);

    // The first overlay is still on the screen with its callback set, so a count that stays at 1
    // also shows that this tap did not reach it.
    Pause* silent = Pause::create();
    mpScreen->addChild(silent);
    tap(child(silent, "BtnRevival"));  // no callback set: nothing happens
    EXPECT_EQ(ended, 1);
}

TEST_F(OverlayTest, PauseReturnDropsTheRunForANewSelectScreen) {
    Pause* pause = Pause::create();
    mpScreen->addChild(pause);
    int ended = 0;
    pause->setEndCallback([&ended]() { ++ended; });
    // Kept only to ask whether the screen is still alive; it must not be dereferenced once the run
    // has been dropped.
    const TestSupport::TestScreen* run = mpScreen;
    mpAudio->clear();

    tap(child(pause, "BtnTwitter"));
    frame();
    EXPECT_FALSE(TestSupport::TestScreen::isAlive(run)) << "the run's screen is gone, overlay and all";
    ASSERT_EQ(root()->getSceneList().size(), 1u);
    EXPECT_NE(dynamic_cast<App::Scene::Select::Scene*>(root()->getSceneList()[0]), nullptr);
    EXPECT_EQ(mpAudio->countStarts(SE_SCENE), 1);
    EXPECT_EQ(ended, 0);
    // The screen has been destroyed, so the fixture must not keep a pointer to it.
    mpScreen = nullptr;
}

TEST_F(OverlayTest, GameOverOffersTheCoinRevivalFromFiveHundredCoins) {
    struct Case {
        int coins;
        bool isRevivalEnabled;
    };
    for (const Case c : {Case{499, false}, Case{500, true}}) {
        // Each case has its own server and balance. The overlay is removed at the end of the
        // round, before the server and the counter its callback refers to go out of scope.
        CoinServer server;
        server.mCoinNum = c.coins;
        App::Model::Base::setServerAddress(server.mServer.getBaseUrl());

        GameOver* gameOver = GameOver::create();
        ASSERT_NE(gameOver, nullptr);
        mpScreen->addChild(gameOver);
        gameOver->setVisible(false);
        int revived = 0;
        gameOver->setRevivalCallback([&revived]() { ++revived; });

        gameOver->setVisible(true);
        EXPECT_FALSE(gameOver->getUi()->isVisible()) << "buttons wait for the coin count";
        EXPECT_TRUE(isSpinnerShown());
        settleNetwork();
        EXPECT_FALSE(isSpinnerShown());
        EXPECT_TRUE(gameOver->getUi()->isVisible());
        EXPECT_EQ(gameOver->getCoinNum(), c.coins);
        EXPECT_EQ(child(gameOver, "BtnRevival")->isEnabled(), c.isRevivalEnabled) << c.coins << " coins";

        // With 499 coins the button is disabled, so the tap sends nothing and settling only plays
        // a frame.
        tap(child(gameOver, "BtnRevival"));
        settleNetwork();
        EXPECT_EQ(revived, c.isRevivalEnabled ? 1 : 0) << c.coins << " coins";
        // A revival costs 500: 500 coins go down to 0, and 499 stay untouched.
        EXPECT_EQ(server.mCoinNum, c.isRevivalEnabled ? 0 : c.coins);
        gameOver->removeFromParent();
    }
}

// A failed count must not leave the player stuck: the buttons appear all the same, and only the
// one that needs coins is disabled.
TEST_F(OverlayTest, GameOverWithTheCoinCountUnreadableStillLetsThePlayerShareOrEnd) {
    CoinServer server;
    server.mIsBroken = true;
    App::Model::Base::setServerAddress(server.mServer.getBaseUrl());

    GameOver* gameOver = GameOver::create();
    mpScreen->addChild(gameOver);
    int revived = 0;
    int ended = 0;
    gameOver->setRevivalCallback([&revived]() { ++revived; });
    gameOver->setEndCallback([&ended]() { ++ended; });

    gameOver->setVisible(true);
    settleNetwork();
    EXPECT_TRUE(find("ErrorPopUp")->isVisible());
    EXPECT_TRUE(gameOver->getUi()->isVisible());
    EXPECT_FALSE(child(gameOver, "BtnRevival")->isEnabled());

    tap(find("BtnOk"));
    EXPECT_FALSE(find("ErrorPopUp")->isVisible());
    tap(child(gameOver, "BtnRevival"));
    settleNetwork();
    EXPECT_EQ(revived, 0);

    // The revival is checked directly after the tap, with no network wait, since sharing goes
    // through the host bridge and not the server.
    tap(child(gameOver, "BtnTwitter"));
    EXPECT_EQ(revived, 1) << "sharing revives without coins";
    ASSERT_EQ(mSharedTexts.size(), 1u);
    EXPECT_EQ(mSharedTexts[0], std::string(App::Resource::String::TITLE_TWITTER_0) +
                                   App::Resource::APP_URL_ANDROID + App::Resource::String::TITLE_TWITTER_1 +
                                   App::Resource::APP_URL_IOS + App::Resource::String::TITLE_TWITTER_2);

    tap(child(gameOver, "BtnEnd"));
    EXPECT_EQ(ended, 1);
}

TEST_F(OverlayTest, GameOverAnswerAfterTheOverlayIsGoneIsDropped) {
    CoinServer server;
    server.mCoinNum = 800;
    App::Model::Base::setServerAddress(server.mServer.getBaseUrl());
    GameOver* gameOver = GameOver::create();
    mpScreen->addChild(gameOver);
    gameOver->setVisible(true);
    // The request for the count is still pending here. The balance of 800 makes the late answer a
    // successful one, enough for a revival had the overlay still been there.
    gameOver->removeFromParent();
    settleNetwork();  // must not touch the destroyed overlay
    // There is no state left to compare; the test passes by getting here without a crash.
    SUCCEED();
}
