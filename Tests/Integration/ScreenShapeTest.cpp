// The root frame of the game's own package on screens of every shape from
// 4:3 to 21:9, and on a window resized while it is shown: the veils cover
// the whole screen, the popup stands in the middle, the busy line in the
// corner.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "App/Data/HeroList.h"
#include "App/Scene/Action/Scene.h"
#include "App/Scene/Main/RootSceneFixture.h"
#include "App/Scene/Main/Scene.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Platform/View.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/LayerColor.h"

namespace {

class ScreenShapeTest : public TestSupport::RootSceneFixture {
protected:
    void SetUp() override {
        RootSceneFixture::SetUp();
        Engine::FileUtils::getInstance().setResourceRoot(BRINDLEMOOR_RESOURCES_DIR);
    }

    static void resize(const Engine::Size& pixels) {
        Engine::Director::getInstance()->getView()->setFrameSize(pixels);
    }
    // The node's drawn rectangle on the screen.
    static Engine::Rect onScreen(const Engine::Node* pNode) {
        return pNode->getNodeToWorldTransform().applyRect(
            Engine::Rect(Engine::Vec2::ZERO, pNode->getContentSize()));
    }
    // Checks the frame's nodes against the visible screen.
    void expectFrameHolds(const std::string& what) {
        SCOPED_TRACE(what);
        const Engine::Size screen = Engine::Director::getInstance()->getVisibleSize();
        const Engine::Rect veil = onScreen(find(App::Scene::Main::UI_POPUP_PANEL));
        EXPECT_NEAR(veil.getMinX(), 0.0f, 0.5f);
        EXPECT_NEAR(veil.getMaxX(), screen.width, 0.5f);
        const Engine::Rect popup = onScreen(find(App::Scene::Main::UI_POPUP_LABEL_PANEL));
        EXPECT_LE(std::fabs(popup.getMidX() - screen.width / 2.0f), 0.02f * screen.width)
            << "popup at " << popup.getMinX() << ".." << popup.getMaxX() << " of " << screen.width;
        EXPECT_GE(popup.getMinX(), 0.0f);
        EXPECT_LE(popup.getMaxX(), screen.width);
        const Engine::Rect ok = onScreen(find(App::Scene::Main::UI_POPUP_BUTTON));
        EXPECT_TRUE(ok.getMinX() >= 0.0f && ok.getMaxX() <= screen.width) << "OK at " << ok.getMinX();
        const Engine::Rect loading = onScreen(find("Loading"));
        EXPECT_GE(loading.getMinX(), 0.0f);
        EXPECT_LE(loading.getMaxX(), screen.width);
        EXPECT_GT(loading.getMinX(), screen.width / 2.0f) << "the busy line keeps to the right corner";
    }
};

TEST_F(ScreenShapeTest, TheFrameHoldsOnEveryScreenShape) {
    const Engine::Size screens[] = {
        Engine::Size(800, 600),   Engine::Size(960, 720),   Engine::Size(1280, 720), Engine::Size(1920, 1080),
        Engine::Size(2340, 1080), Engine::Size(2400, 1080), Engine::Size(2560, 1080)};
    for (const Engine::Size& pixels : screens) {
        resize(pixels);
        Engine::Director::getInstance()->reset();
        App::Scene::Main::Scene::resetInstanceForTesting();
        ASSERT_NE(startRoot(), nullptr);
        root()->showConnectErrorPopup(nullptr);
        frame();
        expectFrameHolds(std::to_string(static_cast<int>(pixels.width)) + "x" +
                         std::to_string(static_cast<int>(pixels.height)));
    }
}

// A desktop window resized while the popup is up: everything follows at the
// next frame, and back again.
TEST_F(ScreenShapeTest, TheFrameFollowsAResizedWindow) {
    resize(Engine::Size(1704, 960));
    ASSERT_NE(startRoot(), nullptr);
    root()->showConnectErrorPopup(nullptr);
    frame();
    expectFrameHolds("design shape");
    for (const Engine::Size& pixels :
         {Engine::Size(2400, 1080), Engine::Size(960, 720), Engine::Size(1280, 720)}) {
        resize(pixels);
        frame();
        expectFrameHolds("resized to " + std::to_string(static_cast<int>(pixels.width)));
    }
}

// The run's play area, its world panels and the white of the stage change
// cover the screen, at the start of the run and after the window changed.
TEST_F(ScreenShapeTest, TheRunCoversTheScreenAndFollowsAResizedWindow) {
    resize(Engine::Size(2400, 1080));
    ASSERT_NE(startRoot(), nullptr);
    App::Scene::Action::Scene* pAction = App::Scene::Action::Scene::create();
    ASSERT_NE(pAction, nullptr);
    pAction->setHero(App::Data::HeroList::at(0));
    root()->changeScene(pAction, false);
    frame();
    for (const Engine::Size& pixels :
         {Engine::Size(2400, 1080), Engine::Size(960, 720), Engine::Size(2560, 1080)}) {
        resize(pixels);
        frame();
        SCOPED_TRACE(std::to_string(static_cast<int>(pixels.width)));
        const float width = Engine::Director::getInstance()->getVisibleSize().width;
        for (const Engine::Node* pNode : {static_cast<const Engine::Node*>(find("PanelScroll")),
                                          static_cast<const Engine::Node*>(pAction->getFadeLayer())}) {
            const Engine::Rect box = onScreen(pNode);
            EXPECT_NEAR(box.getMinX(), 0.0f, 0.5f) << pNode->getName();
            EXPECT_NEAR(box.getMaxX(), width, 0.5f) << pNode->getName();
        }
        // Monsters are stepped up to the world panel's width: the screen's.
        EXPECT_NEAR(find("Enemy")->getContentSize().width, width, 0.5f);
    }
}

}  // namespace
