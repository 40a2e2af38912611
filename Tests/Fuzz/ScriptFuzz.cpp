// The acceptance-script language: any script runs or fails on a line with a
// reason, over an empty running scene, without fault or endless wait (each
// input may run a bounded number of frames).
#include <sstream>

#include "App/Model/Base.h"
#include "Engine/Base/AutoreleasePool.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Platform/View.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Storage/UserDefault.h"
#include "Fuzz/FuzzInput.h"
#include "Fuzz/Quiet.h"
#include "Fuzz/ScratchFolder.h"
#include "Hosts/Script/ScriptRunner.h"

namespace {

constexpr int FRAME_LIMIT = 300;

// Thrown by the frame step past the input's frames, to end a long wait.
struct FramesUsed {};

bool setUp() {
    Fuzz::silenceLog();
    static Fuzz::ScratchFolder folder;
    Engine::FileUtils::getInstance().setResourceRoot(folder.path());
    Engine::FileUtils::getInstance().setWritablePath(folder.path());
    Engine::UserDefault::setDirectory(folder.path());
    // set-coins talks to the game server: a closed loopback port here.
    App::Model::Base::setServerAddress("http://127.0.0.1:1/");
    Engine::Director* pDirector = Engine::Director::getInstance();
    pDirector->setView(Engine::View::createWithFrameSize("fuzz", Engine::Size(1704, 960)));
    pDirector->runWithScene(Engine::Scene::create());
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool isSetUp = setUp();
    (void)isSetUp;
    int frames = 0;
    std::ostringstream out;
    Hosts::ScriptRunner runner(
        [&frames]() {
            if (++frames > FRAME_LIMIT) throw FramesUsed();
            Engine::Director::getInstance()->tick(1.0f / 30.0f);
        },
        out);
    try {
        if (!runner.runText(Fuzz::textOf(data, size), "fuzz.script") && runner.getError().empty()) {
            std::abort();
        }
    } catch (const FramesUsed&) {
    }
    Engine::AutoreleasePool::getInstance().clear();
    return 0;
}
