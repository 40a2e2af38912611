#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "App/Scene/Action/Block.h"
#include "App/Scene/Action/Land.h"
#include "AssetGen/Layouts/LayoutBuilder.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Scene/Director.h"
#include "Support/EngineFixture.h"
#include "Support/FileUtilsGuard.h"

namespace TestSupport {

using Layout = AssetGen::LayoutBuilder;
using LayoutNode = AssetGen::LayoutBuilder::Node;

// A document of one top node holding one child node of a kind and size.
inline Layout oneChild(const std::string& top, const char* kind, const char* child, double w, double h) {
    return Layout(LayoutNode::node(top).add(LayoutNode(kind, child).size(w, h)));
}

// Hero body: a top node 100 wide, so the body animation sits at -67.5.
// "Jump" is long enough to be entered at its frame 60.
inline std::string heroBasicLayout() {
    Layout doc = oneChild("Basic", "Layout", "Body", 100, 200);
    doc.getTimeline()
        .duration(200)
        .animation("Run", 0, 20)
        .animation("Jump", 20, 110)
        .animation("Attack", 110, 130)
        .animation("Attack2", 130, 150)
        .animation("Damage", 150, 170)
        .animation("GameOver", 170, 200);
    return doc.toJson();
}

inline std::string heroBoostLayout() {
    Layout doc = oneChild("Boost", "Layout", "Aura", 100, 200);
    doc.getTimeline().duration(30);
    return doc.toJson();
}

inline std::string heroSpeedLayout() {
    Layout doc = oneChild("Efect", "Layout", "Arrow", 100, 200);
    doc.getTimeline().duration(60).animation("SpeedUp", 0, 30).animation("SpeedDown", 30, 60);
    return doc.toJson();
}

// The slash: a 100 x 50 picture centred on (0, 0) under a top node 100 wide;
// it plays for a third of a second.
inline std::string heroEffectLayout() {
    Layout doc(LayoutNode::node("Effect").add(LayoutNode::node("Top").size(100, 100).add(
        LayoutNode::widget("Slash").size(100, 50).anchor(0.5, 0.5).position(0, 0))));
    doc.getTimeline()
        .duration(20)
        .key("Top/Slash", "position", 0, Layout::Value::vec2(0, 0))
        .key("Top/Slash", "position", 20, Layout::Value::vec2(0, 0));
    return doc.toJson();
}

inline std::string monsterLayout() {
    Layout doc = oneChild("Enemy", "Layout", "Body", 160, 160);
    doc.getTimeline()
        .duration(90)
        .animation("Run", 0, 30)
        .animation("Attack", 30, 60)
        .animation("Damage", 60, 90);
    return doc.toJson();
}

// A running scene over a package of unit animations written by the test,
// and a land of hand-placed blocks.
class UnitFixture : public EngineFixture {
protected:
    static constexpr float FRAME_60 = 1.0f / 60.0f;

    void SetUp() override {
        EngineFixture::SetUp();
        mRoot = std::filesystem::temp_directory_path() / ("units-test-" + std::to_string(::getpid()));
        for (int i = 1; i <= 9; ++i) {
            const std::string folder = "Ui/Layer/Animation/Yuusya/0" + std::to_string(i) + "/";
            write(folder + "Basic.csb", heroBasicLayout());
            write(folder + "Boost.csb", heroBoostLayout());
            write(folder + "Effect.csb", heroEffectLayout());
            write("Ui/Layer/Animation/Enemy/0" + std::to_string(i) + ".csb", monsterLayout());
        }
        write("Ui/Layer/Animation/Efect.csb", heroSpeedLayout());
        mFiles.emplace();
        Engine::FileUtils::getInstance().setResourceRoot(mRoot.string());

        mpLand = App::Scene::Action::Land::create();
        mpScene->addChild(mpLand);
    }

    void TearDown() override {
        EngineFixture::TearDown();
        mFiles.reset();
        std::filesystem::remove_all(mRoot);
    }

    void write(const std::string& path, const std::string& text) {
        const std::filesystem::path file = mRoot / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // A block whose walking surface is at offset + 520.
    App::Scene::Action::Block* addBlock(float x, float offset, float width) {
        App::Scene::Action::Block* block = App::Scene::Action::Block::create();
        block->setContentSize(Engine::Size(width, 520.0f));
        block->setPosition(x, offset);
        mpLand->addChild(block);
        return block;
    }

    void tick(float dt) { Engine::Director::getInstance()->tick(dt); }

    std::filesystem::path mRoot;
    std::optional<TestSupport::FileUtilsGuard> mFiles;
    App::Scene::Action::Land* mpLand = nullptr;
};

}  // namespace TestSupport
