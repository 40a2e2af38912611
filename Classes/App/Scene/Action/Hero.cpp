/*
 * Runs the hero's state machine: run, jump, fall, attack, damage and death each set a state, an
 * animation and what happens when it ends. Attack and hurt animations end in settle, which picks
 * run or fall from where he then is. The update method moves him through Unit, restores his jumps
 * on landing and counts down the invincibility and boost timers, which damage consults before
 * taking a hit. The catalogue entry given to set supplies his life, attack, overlays and body
 * rectangle, and must outlive him since only its pointer is kept.
 */
#include "App/Scene/Action/Hero.h"

#include <array>
#include <string>

#include "App/Data/Hero.h"
#include "App/Data/HeroList.h"
#include "App/Resource/FilePath.h"
#include "App/Scene/Action/Attack.h"
#include "App/Scene/Action/Constant.h"
#include "App/Sound/Utility.h"
#include "Engine/Action/Blink.h"
#include "Engine/Base/Log.h"
#include "Library/Sound/Utility.h"
#include "Library/Ui/Ui.h"

namespace App {
namespace Scene {
namespace Action {

namespace {

// Body rectangles relative to the feet, by catalogue index of the entry.
const std::array<Engine::Rect, 10> HERO_BODY_RECT_LIST = {{
    {-80.0f, 20.0f, 160.0f, 280.0f},
    {-80.0f, 20.0f, 160.0f, 280.0f},
    {-70.0f, 20.0f, 140.0f, 280.0f},
    {-80.0f, 20.0f, 160.0f, 280.0f},
    {-90.0f, 20.0f, 180.0f, 380.0f},
    {-80.0f, 20.0f, 160.0f, 280.0f},
    {-80.0f, 20.0f, 160.0f, 350.0f},
    {-80.0f, 20.0f, 160.0f, 280.0f},
    {-80.0f, 20.0f, 160.0f, 280.0f},
    {-80.0f, 20.0f, 160.0f, 280.0f},
}};

// Gameplay effects are played once and asked for again, so that the next
// one starts without loading.
void playSe(const std::string& path) {
    Sound::Utility::playSe(path, false);
    Library::Sound::Utility::preload(path);
}

// One path object per effect, built on first use: a frame that plays one
// builds no string.
enum SoundEffect { SE_JUMP, SE_LAND, SE_ATTACK, SE_DAMAGE, SE_BOOST, SE_SPEED_UP, SE_SPEED_DOWN, SE_NUM };

void playSe(SoundEffect effect) {
    // The paths must follow the order of the enum, which indexes them. A forgotten entry still
    // compiles and leaves an empty path at the end.
    static const std::array<std::string, SE_NUM> PATH_LIST = {{
        Resource::FilePath::SOUND_SE_JUMP,
        Resource::FilePath::SOUND_SE_LAND,
        Resource::FilePath::SOUND_SE_ATTACK,
        Resource::FilePath::SOUND_SE_DAMAGE,
        Resource::FilePath::SOUND_SE_BOOST,
        Resource::FilePath::SOUND_SE_SPEED_UP,
        Resource::FilePath::SOUND_SE_SPEED_DOWN,
    }};
    playSe(PATH_LIST[effect]);
}

}  // namespace

Hero::~Hero() {
    // Gives back the reference taken by retain in update; it is null if no boost has ever ended.
    if (mpBoostBlink != nullptr) mpBoostBlink->release();
}

Hero* Hero::create() {
    Hero* hero = new Hero();
    if (hero->init()) {
        hero->autorelease();
        return hero;
    }
    delete hero;
    return nullptr;
}

void Hero::set(const ::App::Data::Hero* pData) {
    if (pData == nullptr) return;
    Unit::set(pData->createAnimation());

    // A hero set again keeps only the overlays of his new entry.
    if (mpBoostUi != nullptr) removeChild(mpBoostUi, true);
    if (mpSpeedUi != nullptr) removeChild(mpSpeedUi, true);
    mpBoostUi = pData->createBoostAnimation();
    if (mpBoostUi != nullptr) {
        addChild(mpBoostUi);
        if (mpUi != nullptr) {
            // The overlay takes the body's position and scale so that the two line up.
            mpBoostUi->setPosition(mpUi->getPosition());
            mpBoostUi->setScale(mpUi->getScale());
        }
        mpBoostUi->setVisible(false);
    }

    mpSpeedUi = pData->createSpeedAnimation();
    if (mpSpeedUi != nullptr) {
        addChild(mpSpeedUi);
        if (mpUi != nullptr) {
            mpSpeedUi->setPosition(mpUi->getPosition());
            mpSpeedUi->setScale(mpUi->getScale());
        }
        mpSpeedUi->setVisible(false);
        // The callback captures the overlay itself, so it hides the one that played even after
        // mpSpeedUi has changed.
        Library::Ui::Ui* speedUi = mpSpeedUi;
        mpSpeedUi->setActionEndCallback([speedUi]() { speedUi->setVisible(false); });
    }

    mpData = pData;
    mHp = pData->mHp;
    mAtk = pData->mAtk;
}

void Hero::pauseAction() {
    Unit::pauseAction();
    if (mpBoostUi != nullptr) mpBoostUi->pause();
    if (mpSpeedUi != nullptr) mpSpeedUi->pause();
    // The blink at the end of a boost runs on the hero node itself.
    pause();
}

void Hero::resumeAction() {
    Unit::resumeAction();
    if (mpBoostUi != nullptr) mpBoostUi->resume();
    if (mpSpeedUi != nullptr) mpSpeedUi->resume();
    resume();
}

void Hero::run() {
    if (mpUi != nullptr) {
        mpUi->play(UI_UNIT_RUN_ANIMATION, true);
        // Drops a settle callback left by an interrupted attack or hurt animation, which would
        // otherwise fire at the end of this one.
        mpUi->setActionEndCallback(nullptr);
    }
    mIsFirstAttack = true;
    mState = STATE_RUN;
}

void Hero::jump() {
    // The count rises with each jump and returns to 0 on landing, so a third press in the air does
    // nothing. After running off an edge it is still 0 and both jumps remain.
    if (mJumpCount >= HERO_JUMP_MAX) return;
    if (mpUi != nullptr) {
        mpUi->play(UI_UNIT_JUMP_ANIMATION, false);
        mpUi->setActionEndCallback(nullptr);
    }
    mMoveSpeedY = HERO_JUMP_SPEED;
    mJumpCount += 1;
    mIsFirstAttack = true;
    mState = STATE_JUMP;
    playSe(SE_JUMP);
}

void Hero::fall() {
    if (mpUi != nullptr) {
        // Starts the jump animation at a later frame. Vertical speed and jump count are left
        // alone.
        mpUi->play(UI_UNIT_JUMP_ANIMATION, HERO_FALL_ANIMATION_FRAME, false);
        mpUi->setActionEndCallback(nullptr);
    }
    mIsFirstAttack = true;
    mState = STATE_JUMP;
}

void Hero::attack() {
    if (isBoost()) return;
    if (mpUi != nullptr) {
        // The second animation follows only when the next attack starts before the first has
        // ended. Otherwise settle has gone through run or fall, which set the flag back to the
        // first.
        mpUi->play(mIsFirstAttack ? UI_UNIT_ATTACK_ANIMATION : UI_UNIT_ATTACK2_ANIMATION, false);
        mpUi->setActionEndCallback([this]() { settle(); });
    }
    mIsFirstAttack = !mIsFirstAttack;
    mState = STATE_ATTACK;
    playSe(SE_ATTACK);
}

void Hero::damage(int value) {
    // A boost or a running invincibility swallows the hit whole: no life lost, no animation, no
    // sound.
    if (isBoost() || isInvincible()) return;
    Unit::damage(value);
    if (mHp < 1) {
        if (mpUi != nullptr) {
            mpUi->play(UI_UNIT_DEAD_ANIMATION, false);
            // With no callback nothing calls settle, so the hero is not sent back to running once
            // the death animation ends.
            mpUi->setActionEndCallback(nullptr);
        }
        mState = STATE_DEAD;
    } else {
        if (mpUi != nullptr) {
            mpUi->play(UI_UNIT_DAMAGE_ANIMATION, false);
            mpUi->setActionEndCallback([this]() { settle(); });
        }
        // Set only when he survives; for this second the guard at the top ignores further hits.
        mInvincibleSecond = HERO_INVINCIBLE_SECOND;
        mState = STATE_DAMAGE;
    }
    mIsFirstAttack = true;
    playSe(SE_DAMAGE);
}

void Hero::fixHeight() {
    Unit::fixHeight();
    mJumpCount = 0;
}

void Hero::update(float dt) {
    // Taken before Unit::update moves him; comparing it with the state afterwards is what detects
    // a landing.
    const bool wasLand = isLand();

    if (isBoost() && mMoveSpeedY < 0.0f && mPosition.y < BOOST_AUTO_JUMP_HEIGHT) {
        // Keeps a boosting hero out of the gaps; the jump count is his own.
        if (mpUi != nullptr) {
            mpUi->play(UI_UNIT_JUMP_ANIMATION, false);
            mpUi->setActionEndCallback(nullptr);
        }
        mMoveSpeedY = HERO_JUMP_SPEED;
        mIsFirstAttack = true;
        mState = STATE_JUMP;
        playSe(SE_JUMP);
    }

    Unit::update(dt);

    // The comparison is exact, so a landing counts only if the move has put him precisely on the
    // ground height, not merely near it.
    if (!wasLand && isLand() && mPosition.y == getLandHeight(mPosition.x)) {
        mJumpCount = 0;
        playSe(SE_LAND);
    }

    // Counted down before the boost timer, so the 3 seconds granted at a boost's end lose nothing
    // in the frame that grants them.
    if (mInvincibleSecond > 0.0f) {
        mInvincibleSecond -= dt;
        if (mInvincibleSecond < 0.0f) mInvincibleSecond = 0.0f;
    }

    if (mBoostSecond > 0.0f) {
        mBoostSecond -= dt;
        // Landing exactly on 0 ends the boost too, blink and cover included.
        if (mBoostSecond <= 0.0f) {
            mBoostSecond = 0.0f;
            if (mpBoostUi != nullptr) {
                mpBoostUi->stop();
                mpBoostUi->setVisible(false);
            }
            // One blink object serves all boosts, so a run still going is stopped before it is
            // started again.
            stopActionByTag(BOOST_BLINK_ACTION_TAG);
            // Made once and run again at every boost's end.
            if (mpBoostBlink == nullptr) {
                mpBoostBlink = Engine::Blink::create(static_cast<float>(BOOST_INVINCIBLE_SECOND), 8);
                mpBoostBlink->setTag(BOOST_BLINK_ACTION_TAG);
                // Keeps the action alive after its run is over; the destructor releases it.
                mpBoostBlink->retain();
            }
            runAction(mpBoostBlink);
            mInvincibleSecond = static_cast<float>(BOOST_INVINCIBLE_SECOND);
        }
    }
}

void Hero::rivival() {
    // Only the life comes back. State, animation and invincibility stay as they were.
    if (mpData != nullptr) mHp = mpData->mHp;
}

void Hero::boost() {
    if (mpBoostUi != nullptr) {
        mpBoostUi->play(true);
        mpBoostUi->setVisible(true);
    }
    // A boost taken during another restarts the timer instead of adding to it: with 4 seconds left
    // it goes to 10, not 14.
    mBoostSecond = static_cast<float>(BOOST_SECOND);
    playSe(SE_BOOST);
}

bool Hero::isBoost() const { return mBoostSecond > 0.0f; }

bool Hero::isInvincible() const { return mInvincibleSecond > 0.0f; }

void Hero::dash(float rate) {
    setSpeedRate(rate, static_cast<float>(SPEED_UP_SECOND));
    // A rate of exactly 1 is shown and heard as a slow-down.
    const bool isUp = rate > 1.0f;
    if (mpSpeedUi != nullptr) {
        mpSpeedUi->setVisible(true);
        mpSpeedUi->play(isUp ? UI_HERO_SPEED_UP_ANIMATION : UI_HERO_SPEED_DOWN_ANIMATION, false);
    }
    playSe(isUp ? SE_SPEED_UP : SE_SPEED_DOWN);
}

Engine::Rect Hero::getBodyRect() const {
    if (mpData == nullptr) return HERO_BODY_RECT_LIST[0];
    // The entry's place in the catalogue is its distance from the first entry; the third gives 2
    // and so the 140 wide rectangle. The rectangle table must keep the catalogue's order.
    const auto index = mpData - ::App::Data::HeroList::at(0);
    if (index < 0 || index >= static_cast<long>(HERO_BODY_RECT_LIST.size())) {
        // Not an entry of the catalogue.
        Engine::Log::assertLine();
        return HERO_BODY_RECT_LIST[0];
    }
    return HERO_BODY_RECT_LIST[static_cast<size_t>(index)];
}

Attack* Hero::createAttack() const {
    Attack* attack = Attack::create();
    if (attack == nullptr) return nullptr;
    attack->set(mpData);
    attack->setLand(mpLand);
    attack->setPosition(mPosition);
    attack->setMoveSpeedX(mMoveSpeedX);
    return attack;
}

void Hero::settle() {
    // Asked when the animation ends, not when it began, since he may have left or reached the
    // ground meanwhile.
    if (isLand()) {
        run();
    } else {
        fall();
    }
}

}  // namespace Action
}  // namespace Scene
}  // namespace App
