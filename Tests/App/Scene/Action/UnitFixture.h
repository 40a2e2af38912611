#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "App/Scene/Action/Block.h"
#include "App/Scene/Action/Land.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Scene/Director.h"
#include "Support/EngineFixture.h"
#include "Support/FileUtilsGuard.h"

namespace TestSupport {

// Hero body: a top node 100 wide, so the body animation sits at -67.5.
// "Jump" is long enough to be entered at its frame 60.
inline const char* const HERO_BASIC_LAYOUT = R"({"format":"brindlemoor-layout","version":1,
"root":{"kind":"Node","name":"Basic","children":[{"kind":"Layout","name":"Body","size":[100,200]}]},
"timeline":{"duration":200,"animations":[{"name":"Run","start":0,"end":20},{"name":"Jump","start":20,"end":110},
  {"name":"Attack","start":110,"end":130},{"name":"Attack2","start":130,"end":150},
  {"name":"Damage","start":150,"end":170},{"name":"GameOver","start":170,"end":200}]}})";

inline const char* const HERO_BOOST_LAYOUT = R"({"format":"brindlemoor-layout","version":1,
"root":{"kind":"Node","name":"Boost","children":[{"kind":"Layout","name":"Aura","size":[100,200]}]},
"timeline":{"duration":30}})";

inline const char* const HERO_SPEED_LAYOUT = R"({"format":"brindlemoor-layout","version":1,
"root":{"kind":"Node","name":"Efect","children":[{"kind":"Layout","name":"Arrow","size":[100,200]}]},
"timeline":{"duration":60,"animations":[{"name":"SpeedUp","start":0,"end":30},{"name":"SpeedDown","start":30,"end":60}]}})";

// The slash: a 100 x 50 picture centred on (0, 0) under a top node 100 wide;
// it plays for a third of a second.
inline const char* const HERO_EFFECT_LAYOUT = R"({"format":"brindlemoor-layout","version":1,
"root":{"kind":"Node","name":"Effect","children":[{"kind":"Node","name":"Top","size":[100,100],"children":[
  {"kind":"Widget","name":"Slash","size":[100,50],"anchor":[0.5,0.5],"position":[0,0]}]}]},
"timeline":{"duration":20,"tracks":[{"node":"Top/Slash","property":"position",
  "frames":[{"frame":0,"value":[0,0]},{"frame":20,"value":[0,0]}]}]}})";

inline const char* const MONSTER_LAYOUT = R"({"format":"brindlemoor-layout","version":1,
"root":{"kind":"Node","name":"Enemy","children":[{"kind":"Layout","name":"Body","size":[160,160]}]},
"timeline":{"duration":90,"animations":[{"name":"Run","start":0,"end":30},{"name":"Attack","start":30,"end":60},
  {"name":"Damage","start":60,"end":90}]}})";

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
            write(folder + "Basic.csb", HERO_BASIC_LAYOUT);
            write(folder + "Boost.csb", HERO_BOOST_LAYOUT);
            write(folder + "Effect.csb", HERO_EFFECT_LAYOUT);
            write("Ui/Layer/Animation/Enemy/0" + std::to_string(i) + ".csb", MONSTER_LAYOUT);
        }
        write("Ui/Layer/Animation/Efect.csb", HERO_SPEED_LAYOUT);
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
