/*
 * Plays a recorded run again on the real game and judges whether it comes out the same. begin
 * checks the recording and brings up the action scene; prepareStep then runs before each tick and
 * hands in the input due at that frame; finish compares the end with the recording. mNext marks
 * the first input not yet used. prepareStep needs a begin that returned true, and its false means
 * play is over, for good or bad, with the verdict in the outcome.
 */
#include "Hosts/Replay/ReplayPlayer.h"

#include <cstring>

#include "App/Data/HeroList.h"
#include "App/Scene/Action/Scene.h"
#include "App/Scene/Main/Scene.h"
#include "Engine/Event/EventDispatcher.h"
#include "Engine/Platform/View.h"
#include "Engine/Scene/Director.h"
#include "GameVersion.h"
#include "Hosts/Common/GameSession.h"
#include "Library/Cipher/Base64.h"
#include "Library/Ui/Utility.h"

namespace Hosts {

namespace {

int valueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    // Two characters are read as 63, so text written with either one decodes. Others outside the
    // alphabet, "=" among them, give -1.
    if (c == '/' || c == '-') return 63;
    return -1;
}

}  // namespace

ReplayPlayer::~ReplayPlayer() {
    if (mpAction != nullptr) mpAction->release();
}

bool ReplayPlayer::decodeWire(const std::string& text, App::Data::Replay& replay, std::string& error) {
    // Strict: whole groups of four, padding only at the end.
    std::string bytes;
    // An empty text passes this test and gives no bytes, which leaves the answer to the replay's
    // own decoder.
    if (text.size() % 4 != 0) {
        error = "not Base64";
        return false;
    }
    bytes.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool isLast = i + 4 == text.size();
        int values[4];
        int count = 4;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + static_cast<size_t>(k)];
            if (c == '=' && isLast && k >= 2) {
                // count becomes the number of real characters in the group: 3 for "QUI=", 2 for
                // "QQ==". A second "=" does not raise it again.
                count = std::min(count, k);
                values[k] = 0;
                continue;
            }
            // Once padding has begun a further character is refused, so "QQ=A" fails.
            values[k] = count == 4 ? valueOf(c) : -1;
            if (values[k] < 0) {
                error = "not Base64";
                return false;
            }
        }
        // Four values of six bits make 24 bits, or three bytes: "QUI=" gives 16, 20, 8 and 0,
        // which is 0x414200. With count 3 the first two bytes are kept, "AB".
        const uint32_t group =
            static_cast<uint32_t>(values[0] << 18 | values[1] << 12 | values[2] << 6 | values[3]);
        bytes.push_back(static_cast<char>(group >> 16));
        if (count > 2) bytes.push_back(static_cast<char>((group >> 8) & 0xff));
        if (count > 3) bytes.push_back(static_cast<char>(group & 0xff));
    }
    return App::Data::Replay::decode(bytes, replay, error);
}

std::string ReplayPlayer::encodeWire(const App::Data::Replay& replay) {
    return Library::Cipher::Base64::encode(replay.encode());
}

const char* ReplayPlayer::getVerdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::PLAYED:
            return "played";
        case Verdict::DAMAGED:
            return "damaged";
        case Verdict::VERSION:
            return "version";
        case Verdict::TOUCH:
            return "touch";
        case Verdict::END:
            return "end";
        case Verdict::CHECK:
            return "check";
        case Verdict::HERO:
            return "hero";
    }
    // Reached only by a value outside the enum.
    return "damaged";
}

void ReplayPlayer::applyWidth(uint32_t widthBits) {
    float width = 0.0f;
    // The width was recorded as the bits of a float, so copying them back gives the very same
    // number with no rounding: 0x43FA0000 is 500.
    std::memcpy(&width, &widthBits, sizeof(width));
    Engine::View* view = Engine::Director::getInstance()->getView();
    // The height is fixed: a screen of the design height in pixels shows
    // exactly the recorded width in points.
    if (view != nullptr && width > 0.0f && width < 100000.0f) {
        // A width that is zero, negative, not a number or far too large does not get here, and the
        // screen keeps the size it had.
        view->setFrameSize(Engine::Size(width, static_cast<float>(App::Scene::Main::SCREEN_HEIGHT)));
    }
}

bool ReplayPlayer::begin(const App::Data::Replay& replay, Outcome& outcome) {
    mReplay = replay;
    outcome = Outcome();
    outcome.gamerNumber = replay.gamerNumber;
    // The versions must match exactly, for the run is computed anew by this game's own rules.
    if (replay.version != BRINDLEMOOR_GAME_VERSION) {
        outcome.verdict = Verdict::VERSION;
        outcome.detail = replay.version;
        return false;
    }
    const App::Data::Hero* pHero = App::Data::HeroList::get(replay.heroId);
    if (pHero == nullptr) {
        outcome.verdict = Verdict::HERO;
        outcome.detail = std::to_string(replay.heroId);
        return false;
    }
    // The width is set before the scene is made, so that the scene is made at the recorded size.
    applyWidth(replay.widthBits);
    App::Scene::Main::Scene* pRoot = App::Scene::Main::Scene::getInstance();
    mpAction = App::Scene::Action::Scene::createForReplay(replay);
    if (pRoot == nullptr || mpAction == nullptr) {
        outcome.verdict = Verdict::DAMAGED;
        outcome.detail = "the run could not be made";
        return false;
    }
    // Kept past the hand-over, which destroys the screen.
    mpAction->retain();
    mpAction->setHero(pHero);
    pRoot->changeScene(mpAction, false);
    pRoot->hideLoading();
    // The tutorial's close starts every run: its button, through the touch
    // dispatch, as the player closed it.
    Engine::Widget* pClose = Library::Ui::Utility::searchChildByName(mpAction, "BtnClose");
    if (pClose != nullptr) {
        const Engine::Size& size = pClose->getContentSize();
        // The centre of the button in its own coordinates, turned into world ones, which the
        // dispatcher is given for both halves of the tap.
        const Engine::Vec2 at =
            pClose->convertToWorldSpace(Engine::Vec2(size.width / 2.0f, size.height / 2.0f));
        Engine::EventDispatcher* pDispatcher = Engine::Director::getInstance()->getEventDispatcher();
        pDispatcher->dispatchTouchBegan(at);
        pDispatcher->dispatchTouchEnded(at);
    }
    // Covers a missing button, or a tap that did not start the run.
    if (!mpAction->isStarted()) mpAction->start();
    return true;
}

// True asks the caller for one tick and then another call. Several inputs of the same frame are
// handed in together, in recorded order, and the loop stops as soon as one of them leaves the run.
bool ReplayPlayer::prepareStep(Outcome& outcome) {
    const std::vector<App::Data::Replay::Touch>& touches = mReplay.touches;
    const uint32_t frame = mpAction->getRunFrame();
    while (mNext < touches.size() && touches[mNext].frame == frame && !mpAction->isLeft()) {
        const App::Data::Replay::Touch& touch = touches[mNext];
        // A resize is recorded among the touches but changes the view, so the scene is not asked
        // to accept it.
        if (touch.kind == App::Data::Replay::Kind::RESIZE) {
            applyWidth(touch.value);
        } else if (!mpAction->touch(touch.kind)) {
            outcome.verdict = Verdict::TOUCH;
            outcome.detail = "touch " + std::to_string(mNext) + " at frame " + std::to_string(frame);
            return false;
        }
        ++mNext;
    }
    // Tested before the held cases, so that a run already left is judged by its result.
    if (mpAction->isLeft()) return finish(outcome);
    // With no input left nothing recorded can lift the overlay, so ticking on would wait for ever.
    if (mpAction->isHeld() && mNext == touches.size()) {
        outcome.verdict = Verdict::END;
        outcome.detail = "the run waits behind an overlay at frame " + std::to_string(frame);
        return false;
    }
    // The inputs due at this frame have been used above, so the next one belongs to another frame
    // and cannot be what frees the run now.
    if (mpAction->isHeld()) {
        outcome.verdict = Verdict::TOUCH;
        outcome.detail =
            "touch " + std::to_string(mNext) + " due while the run is held at frame " + std::to_string(frame);
        return false;
    }
    // The recorded last frame itself may still be ticked: with 900 frames, play goes on at 900 and
    // stops at 901. This keeps a run that does not end from going on without limit.
    if (frame > mReplay.frames) {
        outcome.verdict = Verdict::END;
        outcome.detail = "the run goes on past frame " + std::to_string(mReplay.frames);
        return false;
    }
    return true;
}

// Returns false even for a good run, since there is nothing left to tick. The tests go from unused
// input to length to state, and the first difference gives the verdict.
bool ReplayPlayer::finish(Outcome& outcome) {
    outcome.numbers = mpAction->getResultData();
    // The outcome carries the result's numbers without a copy of the recording.
    outcome.numbers.mReplay.clear();
    outcome.frames = mpAction->getRunFrame();
    const App::Data::Replay& played = mpAction->getReplay();
    if (mNext < mReplay.touches.size()) {
        outcome.verdict = Verdict::TOUCH;
        outcome.detail = "input past the end of the run at frame " + std::to_string(outcome.frames);
    } else if (outcome.frames != mReplay.frames) {
        outcome.verdict = Verdict::END;
        outcome.detail = "the run ended at frame " + std::to_string(outcome.frames);
    } else if (played.check != mReplay.check) {
        // The check values are compared last, once all input is used and the lengths agree, so a
        // difference here means the same length but another state.
        outcome.verdict = Verdict::CHECK;
        outcome.detail = "the run's state differs from the recorded one";
    } else {
        outcome.verdict = Verdict::PLAYED;
    }
    return false;
}

ReplayPlayer::Outcome ReplayPlayer::playWhole(const App::Data::Replay& replay) {
    Outcome outcome;
    ReplayPlayer player;
    if (!player.begin(replay, outcome)) return outcome;
    // The loop ticks by a fixed frame time and not by the clock, so the run goes as fast as the
    // machine allows with the same steps. Input is handed in before the tick of its frame.
    Engine::Director* director = Engine::Director::getInstance();
    while (player.prepareStep(outcome)) director->tick(GameSession::FRAME_SECONDS);
    return outcome;
}

}  // namespace Hosts
