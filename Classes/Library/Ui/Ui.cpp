/*
 * Loads one layout document into a content widget and plays its timeline there. init builds both,
 * clear takes them apart again, and the playing methods hand their work to the timeline. A
 * document without a timeline is still usable: the playing calls do nothing and the frame,
 * duration and speed getters give zero.
 */
#include "Library/Ui/Ui.h"

#include "Engine/Event/EventDispatcher.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Layout/Timeline.h"
#include "Engine/Scene/Director.h"
#include "Library/Ui/Utility.h"

namespace Library {
namespace Ui {

Ui* Ui::create(const std::string& path) { return Engine::initAndAutorelease(new Ui(), path); }

void Ui::pause() {
    Engine::Layout::pause();
    // The timeline runs on the content node, not on this one, so it is paused separately.
    if (mpTimeline != nullptr) mpTimeline->pause();
}

void Ui::resume() {
    Engine::Layout::resume();
    if (mpTimeline != nullptr) mpTimeline->resume();
}

bool Ui::init(const std::string& path) {
    clear();
    if (!Engine::Layout::init()) return false;
    setName(path);

    mpContent = Utility::load(path);
    addChild(mpContent);
    setContentSize(mpContent->getContentSize());

    // A fresh timeline for every Ui, so that two Ui of one document animate
    // on their own. Bound to the content, it waits for a play call.
    mpTimeline = Engine::LayoutReader::createTimeline(path);
    if (mpTimeline != nullptr) mpContent->runAction(mpTimeline);
    return true;
}

void Ui::clear() {
    if (mpContent == nullptr) return;
    // The action is stopped while the content still exists. Both members are plain pointers that
    // hold no reference, so they are nulled as their objects go.
    if (mpTimeline != nullptr) mpContent->stopAction(mpTimeline);
    mpTimeline = nullptr;
    removeChild(mpContent, true);
    mpContent = nullptr;
}

Engine::Widget* Ui::searchChildByName(const std::string& name) {
    return Utility::searchChildByName(mpContent, name);
}

void Ui::play(bool isLoop) {
    if (mpTimeline == nullptr) return;
    mpTimeline->gotoFrameAndPlay(0, isLoop);
}

void Ui::play(int frame, bool isLoop) {
    if (mpTimeline == nullptr) return;
    // The range is the whole document, from 0 to its duration; only the entry point is the given
    // frame.
    mpTimeline->gotoFrameAndPlay(0, mpTimeline->getDuration(), frame, isLoop);
}

void Ui::play(const std::string& name, bool isLoop) {
    if (mpTimeline == nullptr) return;
    mpTimeline->play(name, isLoop);
}

void Ui::play(const std::string& name, int frame, bool isLoop) {
    if (mpTimeline == nullptr) return;
    mpTimeline->play(name, isLoop);
    // Has to follow play, which selects the range: if that starts at frame 60, a frame of 5 gives
    // 65.
    mpTimeline->setCurrentFrame(mpTimeline->getStartFrame() + frame);
}

void Ui::setActionEndCallback(const std::function<void()>& callback) {
    if (mpTimeline == nullptr) return;
    mpTimeline->setLastFrameCallFunc(callback);
}

void Ui::stop() {
    unscheduleAllCallbacks();
    stopAllActions();
    Engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this, false);
    if (mpTimeline != nullptr) mpTimeline->stopPlayback();
}

void Ui::setFrame(int frame) {
    if (mpTimeline == nullptr) return;
    const int target = mpTimeline->getStartFrame() + frame;
    // A jump during playback lets it run on; otherwise the timeline is left paused at the target.
    if (mpTimeline->isPlaying()) {
        mpTimeline->setCurrentFrame(target);
    } else {
        mpTimeline->gotoFrameAndPause(target);
    }
}

int Ui::getFrame() const {
    if (mpTimeline == nullptr) return 0;
    return mpTimeline->getCurrentFrame() - mpTimeline->getStartFrame();
}

int Ui::getDuration() const { return mpTimeline == nullptr ? 0 : mpTimeline->getDuration(); }

void Ui::setSpeed(float speed) {
    if (mpTimeline == nullptr) return;
    mpTimeline->setTimeSpeed(speed);
}

float Ui::getSpeed() const { return mpTimeline == nullptr ? 0.0f : mpTimeline->getTimeSpeed(); }

}  // namespace Ui
}  // namespace Library
