// What a run records of its controls: each touch it took, at its run frame,
// and nothing it could not take; frames do not pass behind the pause.
#include <gtest/gtest.h>

#include <vector>

#include "App/Data/Replay.h"
#include "App/Scene/Action/Hero.h"
#include "App/Scene/Action/Pause.h"
#include "App/Scene/Action/Scene.h"
#include "Support/ActionSceneFixture.h"

namespace {

using Kind = App::Data::Replay::Kind;

// Plays the real action scene and sends touches to it directly, then reads the replay it has
// recorded so far.
class ReplayRecordTest : public TestSupport::ActionSceneFixture {
protected:
    // Copies the kinds in recorded order and leaves the frames out, so a whole recording can be
    // compared with a plain list.
    std::vector<Kind> kinds() const {
        std::vector<Kind> out;
        for (const App::Data::Replay::Touch& touch : mpAction->getReplay().touches) out.push_back(touch.kind);
        return out;
    }
};

TEST_F(ReplayRecordTest, ATouchTheRunCannotTakeIsRefusedAndNotRecorded) {
    closeTutorial();
    advance(0.5f);
    struct Case {
        const char* what;
        Kind kind;
        bool isTaken;
    };
    // In order: each case leaves the run as the next one needs it.
    const Case cases[] = {
        {"resume without a pause", Kind::RESUME, false},
        {"revive without a game over", Kind::REVIVE, false},
        {"end without a game over", Kind::END, false},
        {"boost with an empty gauge", Kind::BOOST, false},
        {"first jump", Kind::JUMP, true},
        {"second jump, in the air", Kind::JUMP, true},
        {"third jump", Kind::JUMP, false},
        {"pause", Kind::PAUSE, true},
        {"jump behind the pause", Kind::JUMP, false},
        {"pause again", Kind::PAUSE, false},
        {"resume", Kind::RESUME, true},
        {"a width change is no touch", Kind::RESIZE, false},
    };
    // Grows only with the touches taken and is compared in full after each case, so a refused
    // touch that was recorded shows at once. It ends as jump, jump, pause, resume.
    std::vector<Kind> expected;
    for (const Case& c : cases) {
        EXPECT_EQ(mpAction->touch(c.kind), c.isTaken) << c.what;
        if (c.isTaken) expected.push_back(c.kind);
        EXPECT_EQ(kinds(), expected) << c.what;
    }
}

TEST_F(ReplayRecordTest, TouchesCarryTheRunFrameWhichStandsStillBehindThePause) {
    closeTutorial();
    // The tests count from this value and not from 0, as closing the tutorial may already have
    // used up run frames.
    const uint32_t startFrame = mpAction->getRunFrame();
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(mpAction->getRunFrame(), startFrame + 10);
    ASSERT_TRUE(mpAction->touch(Kind::PAUSE));
    advance(3.0f);
    EXPECT_EQ(mpAction->getRunFrame(), startFrame + 10);
    ASSERT_TRUE(mpAction->touch(Kind::RESUME));
    frame();
    ASSERT_TRUE(mpAction->touch(Kind::JUMP));
    const std::vector<App::Data::Replay::Touch>& touches = mpAction->getReplay().touches;
    // Pause and resume share a frame despite the three seconds between them: both are at the start
    // plus 10. The one frame played after the resume puts the jump at plus 11.
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].frame, startFrame + 10);
    EXPECT_EQ(touches[1].frame, startFrame + 10);
    EXPECT_EQ(touches[2].frame, startFrame + 11);
}

}  // namespace
