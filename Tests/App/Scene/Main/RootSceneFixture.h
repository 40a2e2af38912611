#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "App/Model/Base.h"
#include "App/Scene/Base.h"
#include "App/Scene/Main/Scene.h"
#include "App/Sound/Utility.h"
#include "AssetGen/Layouts/LayoutBuilder.h"
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Event/EventDispatcher.h"
#include "Engine/Network/HttpClient.h"
#include "Engine/Platform/AdKit.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Platform/HostBridge.h"
#include "Engine/Scene/Director.h"
#include "Engine/Storage/UserDefault.h"
#include "Engine/Widget/Button.h"
#include "Library/Advertisement/IMobile.h"
#include "Library/Ui/Utility.h"
#include "Support/EngineFixture.h"
#include "Support/EngineSingletonsGuard.h"
#include "Support/RecordingAudioBackend.h"
#include "Support/SoundFiles.h"
#include "Support/StoreFolder.h"

namespace TestSupport {

// The root layout as the game needs it: the scene panel, the busy overlay
// and the popup with its four labels and OK button, each overlay covering
// the whole design area; "Move" and "Stop" ranges.
inline std::string frameLayout() {
    using Node = AssetGen::LayoutBuilder::Node;
    Node back = Node::panel("Back").position(552, 280).size(600, 400);
    const std::pair<const char*, const char*> labels[] = {{"LabelError", "error"},
                                                          {"LabelWarning", "warning"},
                                                          {"LabelOverlap", "overlap"},
                                                          {"LabelStorage", "storage"}};
    for (const auto& label : labels) {
        back.add(Node("Text", label.first).position(300, 300).string(label.second));
    }
    back.add(Node("Button", "BtnOk").position(300, 80).size(200, 80));
    AssetGen::LayoutBuilder doc(
        Node::node("Frame")
            .add(Node::panel("Panel").size(1704, 960))
            .add(Node::panel("Spinner").size(1704, 960).touchEnabled(true).add(
                Node("Sprite", "Icon").position(852, 480)))
            .add(Node::panel("ErrorPopUp").size(1704, 960).touchEnabled(true).add(std::move(back))));
    doc.getTimeline()
        .duration(60)
        .animation("Move", 0, 30)
        .animation("Stop", 30, 60)
        .key("Spinner/Icon", "rotation", 0, 0)
        .key("Spinner/Icon", "rotation", 30, 360);
    return doc.toJson();
}

// A logo that lasts one second.
inline std::string logoLayout() {
    using Node = AssetGen::LayoutBuilder::Node;
    AssetGen::LayoutBuilder doc(
        Node::node("Orvane").add(Node::panel("Logo").size(1704, 960).backgroundColor(255, 255, 255)));
    doc.getTimeline().duration(60).key("Logo", "opacity", 0, 0).key("Logo", "opacity", 60, 255);
    return doc.toJson();
}

inline std::string titleLayout() {
    using Node = AssetGen::LayoutBuilder::Node;
    AssetGen::LayoutBuilder doc(Node::node("Title").add(Node::panel("Animation").size(1704, 960)));
    doc.getTimeline().duration(120);
    return doc.toJson();
}

// A screen with one button in the middle that counts its taps, and a
// register of the screens alive.
class TestScreen : public App::Scene::Base {
public:
    static TestScreen* create() {
        TestScreen* pScreen = new TestScreen();
        if (!pScreen->init()) {
            delete pScreen;
            return nullptr;
        }
        pScreen->autorelease();
        return pScreen;
    }
    bool init() override {
        if (!App::Scene::Base::init()) return false;
        mpButton = Engine::Button::create();
        mpButton->setName("BtnScreen");
        mpButton->ignoreContentAdaptWithSize(false);
        mpButton->setContentSize(Engine::Size(200, 100));
        mpButton->setPosition(Engine::Vec2(852, 480));
        addChild(mpButton);
        Library::Ui::Utility::setTouchCallback(mpButton, [this](Engine::Widget::TouchEventType type) {
            if (type == Engine::Widget::TouchEventType::ENDED) ++mTapCount;
        });
        return true;
    }
    ~TestScreen() override { live().erase(this); }

    static bool isAlive(const TestScreen* pScreen) { return live().count(pScreen) != 0; }
    static std::set<const TestScreen*>& live() {
        static std::set<const TestScreen*> screens;
        return screens;
    }

    int mTapCount = 0;
    Engine::Button* mpButton = nullptr;

private:
    TestScreen() { live().insert(this); }
};

// A running root scene over a package written by the test: the three layouts
// above, the scene-change effect and the title music, a fresh save folder, a
// recording sound output and no host methods.
class RootSceneFixture : public EngineFixture {
protected:
    static constexpr const char* SE_SCENE = "Sounds/ogg/se_scene.ogg";
    static constexpr const char* BGM_TITLE = "Sounds/ogg/bgm_main.ogg";
    static constexpr const char* BGM_ACTION = "Sounds/ogg/bgm_play.ogg";

    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_FALSE(mFolder.path().empty());
        mResources = mFolder.file("res");
        writeResource("Ui/Layer/Frame.csb", frameLayout());
        writeResource("Ui/Layer/Orvane.csb", logoLayout());
        writeResource("Ui/Layer/Title.csb", titleLayout());
        writeResource(SE_SCENE, SoundFiles::vorbis(44100, 22050));
        writeResource(BGM_TITLE, SoundFiles::vorbis(44100, 441000));
        writeResource(BGM_ACTION, SoundFiles::vorbis(44100, 441000));

        mSingletons.emplace(mResources, mFolder.path());
        Library::Advertisement::IMobile::resetForTesting();
        // Requests fail at once instead of going out of the machine.
        App::Model::Base::setServerAddress("http://127.0.0.1:1/");
        mpAudio = RecordingAudioBackend::install(mResources);
        App::Sound::Utility::stopBgmAll();
        mpAudio->clear();
    }

    void TearDown() override {
        // No answer of this test may reach the next one.
        Engine::HttpClient::destroyInstance();
        EngineFixture::TearDown();
        App::Scene::Main::Scene::resetInstanceForTesting();
        App::Sound::Utility::stopBgmAll();
        Engine::AudioEngine::end();
        mSingletons.reset();
        Library::Advertisement::IMobile::resetForTesting();
        App::Model::Base::setServerAddress("");
    }

    void writeResource(const std::string& path, const std::string& bytes) {
        SoundFiles::write(mResources, path, bytes);
    }

    // Builds the root scene (which opens the logo) and runs it.
    App::Scene::Main::Scene* startRoot() {
        Engine::Scene* pScene = App::Scene::Main::Scene::createScene();
        if (pScene == nullptr) return nullptr;
        Engine::Director::getInstance()->runWithScene(pScene);
        return App::Scene::Main::Scene::getInstance();
    }

    // The root scene with the logo replaced by a test screen.
    TestScreen* startWithScreen() {
        App::Scene::Main::Scene* pRoot = startRoot();
        if (pRoot == nullptr) return nullptr;
        TestScreen* pScreen = TestScreen::create();
        pRoot->changeScene(pScreen, false);
        mpAudio->clear();
        return pScreen;
    }

    // Runs frames until the request in flight has been answered.
    void waitForAnswers() {
        Engine::HttpClient* pClient = Engine::HttpClient::getInstance();
        for (int i = 0; i < 100 && pClient->getPendingCount() > 0; ++i) {
            pClient->waitForAnswer(5.0);
            frame();
        }
    }

    App::Scene::Main::Scene* root() const { return App::Scene::Main::Scene::getInstance(); }
    Engine::Widget* find(const std::string& name) const {
        return root() != nullptr ? Library::Ui::Utility::searchChildByName(root(), name) : nullptr;
    }

    // A touch that begins and ends at the centre of the node, through the
    // engine's dispatch, as a player's tap.
    void tap(const Engine::Node* pNode, bool isCancelled = false) {
        const Engine::Size& size = pNode->getContentSize();
        Engine::Vec2 at = pNode->convertToWorldSpace(Engine::Vec2(size.width / 2.0f, size.height / 2.0f));
        Engine::EventDispatcher* pDispatcher = Engine::Director::getInstance()->getEventDispatcher();
        pDispatcher->dispatchTouchBegan(at);
        if (isCancelled) {
            pDispatcher->dispatchTouchCancelled();
        } else {
            pDispatcher->dispatchTouchEnded(at);
        }
    }

    StoreFolder mFolder;
    std::string mResources;
    RecordingAudioBackend* mpAudio = nullptr;
    std::optional<TestSupport::EngineSingletonsGuard> mSingletons;
};

}  // namespace TestSupport
