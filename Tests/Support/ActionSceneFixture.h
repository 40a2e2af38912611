#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "App/Data/HeroList.h"
#include "App/Scene/Action/Scene.h"
#include "App/Scene/Main/Scene.h"
#include "Engine/Event/EventDispatcher.h"
#include "Engine/Platform/AdKit.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Platform/HostBridge.h"
#include "Engine/Scene/Director.h"
#include "Engine/Storage/UserDefault.h"
#include "Library/Ui/Utility.h"
#include "Library/Utility/Utility.h"
#include "Support/ActionPackage.h"
#include "Support/EngineFixture.h"
#include "Support/EngineSingletonsGuard.h"
#include "Support/StoreFolder.h"

namespace TestSupport {

// An action scene with the first hero, shown by a running root scene over
// the small package of ActionPackage, with a seeded random engine. The
// tutorial is still open: nothing moves until closeTutorial.
class ActionSceneFixture : public EngineFixture {
protected:
    void SetUp() override { setUpWithSeed(7); }

    void setUpWithSeed(unsigned int seed) {
        EngineFixture::SetUp();
        ASSERT_FALSE(mFolder.path().empty());
        mResources = mFolder.file("res");
        ActionPackage::write(mResources);

        mSingletons.emplace(mResources, mFolder.path());
        Library::Utility::seedForTesting(seed);

        Engine::Scene* pRootScene = App::Scene::Main::Scene::createScene();
        ASSERT_NE(pRootScene, nullptr);
        Engine::Director::getInstance()->runWithScene(pRootScene);
        mpAction = App::Scene::Action::Scene::create();
        ASSERT_NE(mpAction, nullptr);
        // Kept past the hand-over, which destroys the screen, so that a test
        // can read what it handed.
        mpAction->retain();
        mpAction->setHero(App::Data::HeroList::at(0));
        App::Scene::Main::Scene* pRoot = App::Scene::Main::Scene::getInstance();
        pRoot->changeScene(mpAction, false);
        // The logo's loading overlay is not ended by a logo that never
        // hands over.
        pRoot->hideLoading();
        frame();
    }

    void TearDown() override {
        EngineFixture::TearDown();
        if (mpAction != nullptr) mpAction->release();
        mpAction = nullptr;
        App::Scene::Main::Scene::resetInstanceForTesting();
        mSingletons.reset();
    }

    Engine::Widget* find(const std::string& name) const {
        return Library::Ui::Utility::searchChildByName(mpAction, name);
    }

    // A touch that begins and ends at the centre of the node, through the
    // engine's dispatch.
    void tap(const Engine::Node* pNode) {
        ASSERT_NE(pNode, nullptr);
        const Engine::Size& size = pNode->getContentSize();
        const Engine::Vec2 at =
            pNode->convertToWorldSpace(Engine::Vec2(size.width / 2.0f, size.height / 2.0f));
        Engine::EventDispatcher* pDispatcher = Engine::Director::getInstance()->getEventDispatcher();
        pDispatcher->dispatchTouchBegan(at);
        pDispatcher->dispatchTouchEnded(at);
    }
    void tap(const std::string& name) { tap(find(name)); }

    void closeTutorial() {
        tap("BtnClose");
        frame();
    }

    // Frames until the condition holds; false after the limit.
    template <typename Condition>
    bool runUntil(Condition condition, int frameLimit) {
        for (int i = 0; i < frameLimit; ++i) {
            if (condition()) return true;
            frame();
        }
        return condition();
    }

    StoreFolder mFolder;
    std::string mResources;
    std::optional<EngineSingletonsGuard> mSingletons;
    App::Scene::Action::Scene* mpAction = nullptr;
};

}  // namespace TestSupport
