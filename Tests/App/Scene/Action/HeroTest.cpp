/*
 * Checks the hero's movement, landing, jumps, attacks, damage, boost, speed items, animations and
 * sounds. Two clocks matter: update() on the hero moves him and runs down his timers, while tick()
 * moves the animations and the blink. Tests that need both to advance call both, and some run just
 * one to hold the other still. Expected numbers follow from a run speed of 1000 per second, a jump
 * speed of 2000, and gravity that takes 75 off the vertical speed in a frame of 1/60 s.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "App/Data/HeroList.h"
#include "App/Scene/Action/Attack.h"
#include "App/Scene/Action/Hero.h"
#include "App/Scene/Action/Land.h"
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Layout/Timeline.h"
#include "Library/Ui/Ui.h"
#include "Support/RecordingAudioBackend.h"
#include "Support/SoundFiles.h"
#include "UnitFixture.h"

using App::Scene::Action::Attack;
using App::Scene::Action::Hero;
using App::Scene::Action::Land;
using App::Scene::Action::Unit;

namespace {

// The named range the animation is playing, or "" when none matches.
std::string playing(const Library::Ui::Ui* ui) {
    const Engine::Timeline* timeline = ui->getTimeline();
    for (const char* name :
         {"Run", "Jump", "Attack", "Attack2", "Damage", "GameOver", "SpeedUp", "SpeedDown"}) {
        // Compares the frames the timeline is set to with the range of each name. A name unknown
        // to the layout gives null and is passed over.
        const Engine::AnimationInfo* info = timeline->getAnimationInfo(name);
        if (info != nullptr && info->startIndex == timeline->getStartFrame() &&
            info->endIndex == timeline->getEndFrame()) {
            return name;
        }
    }
    return "";
}

class HeroTest : public TestSupport::UnitFixture {
protected:
    // A running hero with his feet on the ground under x.
    Hero* makeHero(float x, int catalogueIndex = 0) {
        Hero* hero = Hero::create();
        hero->set(App::Data::HeroList::at(catalogueIndex));
        // Land and x position come before fixHeight(), which puts the feet on the ground at that
        // x. run() comes last, once he stands there with a speed.
        hero->setLand(mpLand);
        mpScene->addChild(hero);
        hero->setPositionX(x);
        hero->fixHeight();
        hero->setMoveSpeedX(1000.0f);
        hero->run();
        return hero;
    }
    void step(Hero* hero, int frames) {
        // Advances the hero alone; his animations stay where they are until tick() is called.
        for (int i = 0; i < frames; ++i) hero->update(FRAME_60);
    }
};

}  // namespace

TEST_F(HeroTest, StandingHeroLandsAgainEveryFrame) {
    addBlock(-500.0f, 0.0f, 20000.0f);
    Hero* hero = makeHero(0.0f);
    ASSERT_EQ(hero->getPositionY(), 520.0f);

    // Gravity takes him 1.25 below the surface within the step; the landing
    // test puts him back on it with no vertical speed.
    hero->update(FRAME_60);
    // The fall of one step is 75 / 60 = 1.25, while the run covers 1000 / 60, about 16.7.
    EXPECT_FLOAT_EQ(hero->getPositionX(), 1000.0f / 60.0f);
    EXPECT_EQ(hero->getPositionY(), 520.0f);
    EXPECT_EQ(hero->getMoveSpeedY(), 0.0f);
    EXPECT_EQ(hero->getState(), Unit::STATE_RUN);

    // Together with the first step this makes one full second, over which the height must not
    // drift.
    step(hero, 59);
    EXPECT_EQ(hero->getPositionY(), 520.0f);
    EXPECT_EQ(hero->getState(), Unit::STATE_RUN);
    EXPECT_EQ(playing(hero->getUi()), "Run");
}

TEST_F(HeroTest, RunningIntoTheSideOfAHigherBlockFalls) {
    addBlock(-500.0f, -100.0f, 1500.0f);  // surface 420 up to x = 1000
    addBlock(1001.0f, 0.0f, 1000.0f);     // surface 520 from x = 1001
    // The next step takes him from 990 to about 1006.7, past the side of the higher block. His
    // feet, at 420 - 1.25 = 418.75, are far below its surface, so he must not be lifted onto it.
    Hero* hero = makeHero(990.0f);
    ASSERT_EQ(hero->getPositionY(), 420.0f);

    hero->update(FRAME_60);
    EXPECT_GT(hero->getPositionX(), 1001.0f);
    EXPECT_FLOAT_EQ(hero->getPositionY(), 418.75f);
    EXPECT_EQ(hero->getState(), Unit::STATE_JUMP);
    // A fall is shown as a jump but does not use one up.
    EXPECT_EQ(hero->getJumpCount(), 0);

    // The surface stays above the feet: he slides down the side.
    step(hero, 10);
    EXPECT_LT(hero->getPositionY(), 418.75f);
    EXPECT_EQ(hero->getState(), Unit::STATE_JUMP);
}

TEST_F(HeroTest, TwoJumpsThenAThirdIsIgnoredUntilLanding) {
    addBlock(-500.0f, 0.0f, 20000.0f);
    Hero* hero = makeHero(0.0f);

    hero->jump();
    EXPECT_EQ(hero->getJumpCount(), 1);
    EXPECT_EQ(hero->getMoveSpeedY(), 2000.0f);
    EXPECT_EQ(hero->getState(), Unit::STATE_JUMP);
    EXPECT_EQ(playing(hero->getUi()), "Jump");
    // After five frames the speed has dropped to 2000 - 5 * 75 = 1625, so the second jump visibly
    // sets it back to 2000 and does not add to it.
    step(hero, 5);

    hero->jump();
    EXPECT_EQ(hero->getJumpCount(), 2);
    EXPECT_EQ(hero->getMoveSpeedY(), 2000.0f);
    hero->update(FRAME_60);
    const float speedY = hero->getMoveSpeedY();
    EXPECT_FLOAT_EQ(speedY, 1925.0f);

    // The ignored jump must leave the speed of 1925 as it is, not just the count.
    hero->jump();
    EXPECT_EQ(hero->getJumpCount(), 2);
    EXPECT_EQ(hero->getMoveSpeedY(), speedY);

    int frames = 0;
    // The cap of 600 frames ends the loop if he never lands; the state check after it then fails.
    while (hero->getState() != Unit::STATE_RUN && frames < 600) {
        hero->update(FRAME_60);
        ++frames;
    }
    EXPECT_EQ(hero->getState(), Unit::STATE_RUN);
    EXPECT_EQ(hero->getPositionY(), 520.0f);
    // Landing is what gives the two jumps back.
    EXPECT_EQ(hero->getJumpCount(), 0);

    hero->jump();
    EXPECT_EQ(hero->getJumpCount(), 1);
}

TEST_F(HeroTest, RunningOffAnEdgeFallsAndKeepsBothJumps) {
    addBlock(-500.0f, 0.0f, 1000.0f);  // ends at x = 500
    Hero* hero = makeHero(490.0f);

    // One step carries him from 490 to about 506.7, past the edge at 500.
    hero->update(FRAME_60);
    EXPECT_EQ(hero->getState(), Unit::STATE_JUMP);
    EXPECT_EQ(playing(hero->getUi()), "Jump");
    EXPECT_EQ(hero->getUi()->getFrame(), 60);
    EXPECT_EQ(hero->getJumpCount(), 0);

    // Both jumps are still there after the fall has begun, and the third is refused as usual.
    hero->jump();
    hero->update(FRAME_60);
    hero->jump();
    EXPECT_EQ(hero->getJumpCount(), 2);
    EXPECT_EQ(hero->getMoveSpeedY(), 2000.0f);
    hero->jump();
    EXPECT_EQ(hero->getJumpCount(), 2);
}

TEST_F(HeroTest, DamageGivesOneSecondOfInvincibility) {
    addBlock(-500.0f, 0.0f, 20000.0f);
    Hero* hero = makeHero(0.0f);  // 3 life
    ASSERT_EQ(hero->getHp(), 3);

    hero->damage(1);
    EXPECT_EQ(hero->getHp(), 2);
    EXPECT_EQ(hero->getState(), Unit::STATE_DAMAGE);
    EXPECT_EQ(playing(hero->getUi()), "Damage");
    EXPECT_TRUE(hero->isInvincible());
    EXPECT_TRUE(hero->isAlive());

    // A second hit at the same moment costs no life.
    hero->damage(1);
    EXPECT_EQ(hero->getHp(), 2);

    // 59 frames are just under the second, so he is still protected; the two frames further down
    // take him past it with a little room for rounding.
    step(hero, 59);
    EXPECT_TRUE(hero->isInvincible());
    hero->damage(1);
    EXPECT_EQ(hero->getHp(), 2);

    step(hero, 2);
    EXPECT_FALSE(hero->isInvincible());
    // The remaining time stops at exactly 0 and does not go below it.
    EXPECT_EQ(hero->getInvincibleSecond(), 0.0f);
    hero->damage(1);
    EXPECT_EQ(hero->getHp(), 1);

    // The hurt animation settles him back into running on the ground.
    step(hero, 70);
    // The hurt animation moves on with tick(), so the steps before this do not finish it. One
    // second of ticks lets it play out.
    for (int i = 0; i < 30; ++i) tick(1.0f / 30.0f);
    EXPECT_EQ(hero->getState(), Unit::STATE_RUN);
}

TEST_F(HeroTest, DeadlyDamagePlaysTheDefeat) {
    addBlock(-500.0f, 0.0f, 20000.0f);
    Hero* hero = makeHero(0.0f);

    // Takes the three lives at once. A deadly hit gives the defeat animation and no invincible
    // time.
    hero->damage(3);
    EXPECT_EQ(hero->getHp(), 0);
    EXPECT_EQ(hero->getState(), Unit::STATE_DEAD);
    EXPECT_FALSE(hero->isAlive());
    EXPECT_EQ(playing(hero->getUi()), "GameOver");
    EXPECT_FALSE(hero->isInvincible());

    // Gives back the full life of the hero's catalogue entry, here 3, not a single one.
    hero->rivival();
    hero->run();
    EXPECT_EQ(hero->getHp(), 3);
    EXPECT_TRUE(hero->isAlive());
}

TEST_F(HeroTest, BoostIgnoresAttackAndDamageThenBlinksThreeInvincibleSeconds) {
    addBlock(-500.0f, 0.0f, 20000.0f);
    Hero* hero = makeHero(0.0f);

    hero->boost();
    EXPECT_TRUE(hero->isBoost());
    EXPECT_EQ(hero->getBoostSecond(), 10.0f);
    EXPECT_TRUE(hero->getBoostUi()->isVisible());
    // The attack is refused while boosting, so the state stays on running.
    hero->attack();
    EXPECT_EQ(hero->getState(), Unit::STATE_RUN);
    hero->damage(1);
    EXPECT_EQ(hero->getHp(), 3);

    int frames = 0;
    while (hero->isBoost() && frames < 700) {
        hero->update(FRAME_60);
        tick(FRAME_60);
        ++frames;
    }
    // Ten seconds are 600 frames; the tolerance allows for the rounding of 1/60 added up many
    // times.
    EXPECT_NEAR(frames, 600, 1);
    EXPECT_FALSE(hero->getBoostUi()->isVisible());
    // The end of the boost starts both the invincible time and the blink.
    EXPECT_FLOAT_EQ(hero->getInvincibleSecond(), 3.0f);
    EXPECT_NE(hero->getActionByTag(Hero::BOOST_BLINK_ACTION_TAG), nullptr);

    int hidings = 0;
    bool wasVisible = true;
    frames = 0;
    while (hero->isInvincible() && frames < 400) {
        // Hits him on each frame of the three seconds. Life still at 3 afterwards shows that none
        // of these hits counted.
        hero->damage(1);
        tick(FRAME_60);
        hero->update(FRAME_60);
        // Counts changes from shown to hidden. With a turn every 3/16 s there are 16 turns in 3 s,
        // and half of them hide him: 8.
        if (wasVisible && !hero->isVisible()) ++hidings;
        wasVisible = hero->isVisible();
        ++frames;
    }
    EXPECT_EQ(hero->getHp(), 3);
    EXPECT_NEAR(frames, 180, 1);
    EXPECT_EQ(hidings, 8);
    // One more tick lets the blink finish, which has to leave him visible.
    tick(FRAME_60);
    EXPECT_TRUE(hero->isVisible());

    hero->damage(1);
    EXPECT_EQ(hero->getHp(), 2);
}

TEST_F(HeroTest, EveryBoostEndsInItsOwnBlink) {
    addBlock(-500.0f, 0.0f, 80000.0f);
    Hero* hero = makeHero(0.0f);
    // The second round shows that a finished blink does not keep the next boost from starting a
    // new one.
    for (int round = 1; round <= 2; ++round) {
        hero->boost();
        for (int i = 0; i < 600; ++i) {
            hero->update(FRAME_60);
            tick(FRAME_60);
        }
        ASSERT_FALSE(hero->isBoost()) << "round " << round;
        int hidings = 0;
        bool wasVisible = true;
        // 200 frames are about 3.3 s, enough for a 3 s blink to end and its action to be gone. The
        // hero is not updated here; the blink needs ticks alone.
        for (int i = 0; i < 200; ++i) {
            tick(FRAME_60);
            if (wasVisible && !hero->isVisible()) ++hidings;
            wasVisible = hero->isVisible();
        }
        EXPECT_EQ(hidings, 8) << "round " << round;
        EXPECT_TRUE(hero->isVisible()) << "round " << round;
        EXPECT_EQ(hero->getActionByTag(Hero::BOOST_BLINK_ACTION_TAG), nullptr) << "round " << round;
    }
}

// A paused run holds the body, both overlays and the blink of a boost's end;
// resuming lets them go on.
TEST_F(HeroTest, PauseHoldsTheBodyBothOverlaysAndTheBlink) {
    addBlock(-500.0f, 0.0f, 80000.0f);
    Hero* hero = makeHero(0.0f);
    hero->boost();
    // Runs the boost out without ticking, so the blink has been started but has not moved yet.
    for (int i = 0; i < 600; ++i) hero->update(FRAME_60);
    ASSERT_NE(hero->getActionByTag(Hero::BOOST_BLINK_ACTION_TAG), nullptr);
    // A new boost and a speed item on top of the waiting blink bring the three animations and the
    // blink into play together.
    hero->boost();
    hero->dash(1.5f);
    tick(FRAME_60);

    const std::vector<Library::Ui::Ui*> uis = {hero->getUi(), hero->getBoostUi(), hero->getSpeedUi()};
    auto frames = [&uis]() {
        std::vector<int> list;
        for (const Library::Ui::Ui* ui : uis) list.push_back(ui->getFrame());
        return list;
    };
    // Visibility changes over 25 frames (no animation comes back to the same
    // frame in that time); the blink turns every 3/16 s.
    auto blinksOverTwentyFiveFrames = [this, hero]() {
        // 25 frames are about 0.42 s, longer than two turns of 0.1875 s, so a running blink cannot
        // go unnoticed.
        int changes = 0;
        bool wasVisible = hero->isVisible();
        for (int i = 0; i < 25; ++i) {
            tick(FRAME_60);
            if (hero->isVisible() != wasVisible) ++changes;
            wasVisible = hero->isVisible();
        }
        return changes;
    };

    hero->pauseAction();
    // Taken after the pause, so these are the frames that must still show 25 ticks later.
    const std::vector<int> held = frames();
    EXPECT_EQ(blinksOverTwentyFiveFrames(), 0);
    EXPECT_EQ(frames(), held);

    hero->resumeAction();
    EXPECT_GT(blinksOverTwentyFiveFrames(), 0);
    const std::vector<int> moved = frames();
    // Looks at the animations one by one, so a single one that stays stuck is found and named.
    for (size_t i = 0; i < uis.size(); ++i) EXPECT_NE(moved[i], held[i]) << "animation " << i;
}

TEST_F(HeroTest, BoostAndSpeedItemEndAlsoWhenTheFramesAddUpToExactlyTenSeconds) {
    addBlock(-500.0f, 0.0f, 80000.0f);
    struct Case {
        float dt;
        int frames;  // steps until ten seconds have run out
    };
    // 0.5 and 1/32 add up to exactly 10 with no rounding left over.
    const Case cases[] = {{1.0f / 60.0f, 600}, {1.0f / 30.0f, 300}, {0.5f, 20}, {1.0f / 32.0f, 320}};
    for (const Case& c : cases) {
        Hero* hero = makeHero(0.0f);
        hero->boost();
        hero->dash(1.5f);
        // Stops one step short: with 0.5 s steps that is 19 steps or 9.5 s, and both effects must
        // still be on.
        for (int i = 0; i < c.frames - 1; ++i) hero->update(c.dt);
        EXPECT_TRUE(hero->isBoost()) << "dt " << c.dt;
        EXPECT_EQ(hero->getSpeedRate(), 1.5f) << "dt " << c.dt;

        // In the exact cases the time left is now exactly 0, which has to count as run out. In the
        // others, a tiny rounding rest must not buy an extra frame.
        hero->update(c.dt);
        EXPECT_FALSE(hero->isBoost()) << "dt " << c.dt;
        EXPECT_EQ(hero->getSpeedRate(), 1.0f) << "dt " << c.dt;
        EXPECT_FLOAT_EQ(hero->getInvincibleSecond(), 3.0f) << "dt " << c.dt;
        EXPECT_NE(hero->getActionByTag(Hero::BOOST_BLINK_ACTION_TAG), nullptr) << "dt " << c.dt;
        EXPECT_FALSE(hero->getBoostUi()->isVisible()) << "dt " << c.dt;
        // Takes this case's hero out of the scene before the next one is made.
        hero->removeFromParent();
    }
}

TEST_F(HeroTest, BoostingHeroJumpsByHimselfAboveAGap) {
    addBlock(-500.0f, 0.0f, 500.0f);  // the ground ends at x = 0
    // He starts on the ground because makeHero() needs some under him, and is then moved out over
    // the gap.
    Hero* hero = makeHero(-10.0f);
    hero->boost();
    hero->setPosition(100.0f, 150.0f);

    // The first step brings the speed to -75. In the second he jumps by himself, and gravity makes
    // the 2000 into 1925 within that same step.
    hero->update(FRAME_60);  // starts falling
    ASSERT_LT(hero->getMoveSpeedY(), 0.0f);
    hero->update(FRAME_60);
    EXPECT_FLOAT_EQ(hero->getMoveSpeedY(), 1925.0f);
    EXPECT_EQ(hero->getState(), Unit::STATE_JUMP);
    // A jump made by the boost is not charged against his own two.
    EXPECT_EQ(hero->getJumpCount(), 0);
}

TEST_F(HeroTest, SpeedItemsScaleTheRunAndReplaceEachOther) {
    addBlock(-500.0f, 0.0f, 40000.0f);
    Hero* hero = makeHero(0.0f);

    auto stepDistance = [hero]() {
        const float x = hero->getPositionX();
        // Measuring takes a step itself, so each use also moves the clock on by one frame.
        hero->update(1.0f / 60.0f);
        return hero->getPositionX() - x;
    };

    hero->dash(1.5f);
    EXPECT_EQ(hero->getSpeedRate(), 1.5f);
    EXPECT_TRUE(hero->getSpeedUi()->isVisible());
    EXPECT_EQ(playing(hero->getSpeedUi()), "SpeedUp");
    // 1000 / 60 * 1.5 = 25.
    EXPECT_NEAR(stepDistance(), 25.0f, 0.01f);
    step(hero, 299);  // 5 s

    // The new item replaces the old one: the rate is 0.5, not 1.5 * 0.5, and ten new seconds begin
    // although five of the first were left.
    hero->dash(0.5f);
    EXPECT_EQ(playing(hero->getSpeedUi()), "SpeedDown");
    struct Case {
        int frames;  // run before the check, counted from the second item
        float rate;
    };
    // With the measuring steps included, the rate is read after 0, 301, 595 and 606 frames. At 301
    // the first item's time would already be over, at 595 the second still has a few frames, and
    // at 606 it has passed its 600.
    const Case cases[] = {{0, 0.5f}, {300, 0.5f}, {293, 0.5f}, {10, 1.0f}};
    for (const Case& c : cases) {
        step(hero, c.frames);
        EXPECT_EQ(hero->getSpeedRate(), c.rate) << "after " << c.frames << " more frames";
        EXPECT_NEAR(stepDistance(), 1000.0f / 60.0f * c.rate, 0.01f);
    }

    // The overlay hides itself when its animation has played.
    for (int i = 0; i < 40; ++i) tick(FRAME_60);
    EXPECT_FALSE(hero->getSpeedUi()->isVisible());
}

TEST_F(HeroTest, AttacksAlternateAndAnyOtherMoveStartsAgain) {
    addBlock(-500.0f, 0.0f, 20000.0f);
    Hero* hero = makeHero(0.0f);

    hero->attack();
    EXPECT_EQ(playing(hero->getUi()), "Attack");
    EXPECT_EQ(hero->getState(), Unit::STATE_ATTACK);
    hero->attack();
    EXPECT_EQ(playing(hero->getUi()), "Attack2");
    hero->attack();
    EXPECT_EQ(playing(hero->getUi()), "Attack");
    // The jump breaks the series, so the next attack is the first kind again although the second
    // was due.
    hero->jump();
    hero->attack();
    EXPECT_EQ(playing(hero->getUi()), "Attack");

    // The attack ends in the air: he falls on.
    for (int i = 0; i < 30; ++i) {
        // Half a second is enough for the attack to end but not for the landing: a jump at 2000
        // with a pull of 4500 per second takes about 0.9 s to come down.
        hero->update(FRAME_60);
        tick(FRAME_60);
    }
    EXPECT_EQ(hero->getState(), Unit::STATE_JUMP);
    EXPECT_EQ(playing(hero->getUi()), "Jump");
}

TEST_F(HeroTest, AttackOnTheGroundEndsInRunning) {
    addBlock(-500.0f, 0.0f, 20000.0f);
    Hero* hero = makeHero(0.0f);
    hero->attack();
    // The same half second as in the air, but with ground underfoot he goes back to running.
    for (int i = 0; i < 30; ++i) {
        hero->update(FRAME_60);
        tick(FRAME_60);
    }
    EXPECT_EQ(hero->getState(), Unit::STATE_RUN);
    EXPECT_EQ(playing(hero->getUi()), "Run");
}

TEST_F(HeroTest, BodyRectangleByCatalogueIndexAndTheAttackHeMakes) {
    addBlock(-500.0f, 0.0f, 20000.0f);
    struct Case {
        int index;
        Engine::Rect rect;
    };
    // The rectangles are relative to the hero's feet and centred on them, so x is minus half the
    // width. They begin 20 above the ground, and the catalogue index decides width and height.
    const Case cases[] = {
        {0, {-80.0f, 20.0f, 160.0f, 280.0f}}, {2, {-70.0f, 20.0f, 140.0f, 280.0f}},
        {4, {-90.0f, 20.0f, 180.0f, 380.0f}}, {6, {-80.0f, 20.0f, 160.0f, 350.0f}},
        {9, {-80.0f, 20.0f, 160.0f, 280.0f}},
    };
    for (const Case& c : cases) {
        Hero* hero = makeHero(100.0f, c.index);
        EXPECT_EQ(hero->getBodyRect(), c.rect) << "index " << c.index;
        EXPECT_EQ(hero->getUi()->getPosition(), Engine::Vec2(-67.5f, 0.0f));
        EXPECT_FLOAT_EQ(hero->getUi()->getScale(), 1.35f);

        Attack* attack = hero->createAttack();
        ASSERT_NE(attack, nullptr);
        // The attack starts where the hero stands, takes its strength from his catalogue entry and
        // shares his land. Adding it to the scene is left to the caller.
        EXPECT_EQ(attack->getPosition(), hero->getPosition());
        EXPECT_EQ(attack->getMoveSpeedX(), 1000.0f);
        EXPECT_EQ(attack->getAtk(), App::Data::HeroList::at(c.index)->mAtk);
        EXPECT_EQ(attack->getLand(), mpLand);
    }
}

TEST_F(HeroTest, SetAgainReplacesTheBodyAndBothOverlays) {
    addBlock(-500.0f, 0.0f, 20000.0f);
    Hero* hero = makeHero(0.0f, 0);
    // The children are the body, the boost overlay and the speed overlay. If set() did not remove
    // the old ones, a second call would leave six.
    ASSERT_EQ(hero->getChildrenCount(), 3);
    hero->set(App::Data::HeroList::at(6));
    EXPECT_EQ(hero->getChildrenCount(), 3);
    // Life and strength change to those of the new entry as well, along with the body rectangle.
    EXPECT_EQ(hero->getHp(), 5);
    EXPECT_EQ(hero->getAtk(), 3);
    EXPECT_EQ(hero->getBodyRect(), Engine::Rect(-80.0f, 20.0f, 160.0f, 350.0f));
}

namespace {

// The hero with a recording sound output and the gameplay effects in the
// package.
class HeroSoundTest : public HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        for (const char* path :
             {"Sounds/ogg/se_jump.ogg", "Sounds/ogg/se_land.ogg", "Sounds/ogg/se_attack.ogg",
              "Sounds/ogg/se_damage.ogg", "Sounds/ogg/se_boost.ogg", "Sounds/ogg/se_speedup.ogg",
              "Sounds/ogg/se_speeddown.ogg"}) {
            TestSupport::SoundFiles::write(mRoot.string(), path,
                                           TestSupport::SoundFiles::vorbis(44100, 4410));
        }
        // Comes after the files are written, so the sounds are in place under the root when the
        // recording output is installed.
        mpAudio = TestSupport::RecordingAudioBackend::install(mRoot.string());
    }
    void TearDown() override {
        // The sound engine is ended before the base fixture takes down the rest, the reverse of
        // SetUp.
        Engine::AudioEngine::end();
        HeroTest::TearDown();
    }

    TestSupport::RecordingAudioBackend* mpAudio = nullptr;
};

}  // namespace

TEST_F(HeroSoundTest, EachMoveSoundsOnceAndStandingIsSilent) {
    addBlock(-500.0f, 0.0f, 40000.0f);
    Hero* hero = makeHero(0.0f);

    // Covers 60 landings, since he is put back on the ground in each of these frames.
    step(hero, 60);
    EXPECT_TRUE(mpAudio->started().empty()) << "re-landing every frame makes no sound";

    struct Case {
        const char* move;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*act)(Hero*);
        const char* sound;
    };
    // The order matters, as the cases share one hero: a boosting hero ignores attacks and damage,
    // so the boost has to come last.
    const Case cases[] = {
        {"jump", [](Hero* h) { h->jump(); }, "Sounds/ogg/se_jump.ogg"},
        {"attack", [](Hero* h) { h->attack(); }, "Sounds/ogg/se_attack.ogg"},
        {"damage", [](Hero* h) { h->damage(1); }, "Sounds/ogg/se_damage.ogg"},
        {"speed up", [](Hero* h) { h->dash(1.5f); }, "Sounds/ogg/se_speedup.ogg"},
        {"slow down", [](Hero* h) { h->dash(0.5f); }, "Sounds/ogg/se_speeddown.ogg"},
        {"boost", [](Hero* h) { h->boost(); }, "Sounds/ogg/se_boost.ogg"},
    };
    for (const Case& c : cases) {
        // Drops the sounds of the case before, so the comparison sees those of this move alone.
        mpAudio->clear();
        c.act(hero);
        EXPECT_EQ(mpAudio->started(), std::vector<std::string>{c.sound}) << c.move;
    }

    // A jump ends in one landing sound when the feet touch the ground.
    Hero* jumper = makeHero(100.0f, 1);
    jumper->jump();
    // Cleared after the jump, so its own sound is out of the list and the landing is what remains.
    mpAudio->clear();
    int frames = 0;
    while (jumper->getState() != Unit::STATE_RUN && frames < 600) {
        jumper->update(FRAME_60);
        ++frames;
    }
    // Another half second on the ground must add no second landing sound.
    step(jumper, 30);
    EXPECT_EQ(mpAudio->started(), std::vector<std::string>{"Sounds/ogg/se_land.ogg"});
}
