// The layout reader and its timelines: any document builds a tree and a
// timeline or is refused, and the timeline plays over the tree without
// fault.
#include "Engine/Base/AutoreleasePool.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Layout/Timeline.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Platform/View.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"
#include "Fuzz/FuzzInput.h"
#include "Fuzz/Quiet.h"
#include "Fuzz/ScratchFolder.h"

namespace {

bool setUp() {
    Fuzz::silenceLog();
    // Pictures a document names are looked for in an empty package.
    static Fuzz::ScratchFolder resources;
    Engine::FileUtils::getInstance().setResourceRoot(resources.path());
    Engine::Director::getInstance()->setView(
        Engine::View::createWithFrameSize("fuzz", Engine::Size(1704, 960)));
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool isSetUp = setUp();
    (void)isSetUp;
    const std::string text = Fuzz::textOf(data, size);
    Engine::Node* pNode = Engine::LayoutReader::createNodeFromText(text, "fuzz.csb");
    Engine::Timeline* pTimeline = Engine::LayoutReader::createTimelineFromText(text, "fuzz.csb");
    if (pNode != nullptr && pTimeline != nullptr) {
        pNode->retain();
        pTimeline->retain();
        pTimeline->startWithTarget(pNode);
        pTimeline->gotoFrameAndPlay(0, true);
        for (int i = 0; i < 8; ++i) pTimeline->step(1.0f / 30.0f);
        for (const char* name : {"Move", "Stop", "Open", "Close"}) {
            if (pTimeline->play(name, false)) pTimeline->step(0.5f);
        }
        pTimeline->gotoFrameAndPause(pTimeline->getDuration());
        pTimeline->step(1.0f / 30.0f);
        pTimeline->release();
        pNode->release();
    }
    Engine::AutoreleasePool::getInstance().clear();
    return 0;
}
