#include "Hosts/Script/RunPlayer.h"

#include "App/Scene/Action/Constant.h"
#include "App/Scene/Action/Hero.h"
#include "App/Scene/Action/Item.h"
#include "App/Scene/Action/Land.h"
#include "App/Scene/Action/Monster.h"
#include "App/Scene/Action/Scene.h"

namespace Hosts {

namespace {

// Seconds of running ahead that the player watches for the ground's end.
const float JUMP_LEAD_SECOND = 0.1f;
const float JUMP_LEAD_UNITS = 40.0f;
// A second jump is taken when the first would come down short of ground.
const float LANDING_LOOK_SECOND = 0.15f;
// Monsters this near ahead are slashed.
const float ATTACK_REACH = 900.0f;
// A speed-up item this far ahead (in seconds of running) is jumped for.
const float ITEM_LOOK_MIN_SECOND = 0.2f;
const float ITEM_LOOK_MAX_SECOND = 0.35f;

}  // namespace

RunPlayer::Touches RunPlayer::choose(const App::Scene::Action::Scene& scene) {
    using namespace App::Scene::Action;
    Touches touches;
    Hero* hero = scene.getHero();
    const Land* land = scene.getLand();
    if (hero == nullptr || land == nullptr || !hero->isAlive() || scene.isEnd()) return touches;
    const float x = hero->getPositionX();
    const float y = hero->getPositionY();
    const float speed = hero->getMoveSpeedX() * hero->getSpeedRate();
    const float ground = land->getHeight(x);
    const bool isOnGround = ground > 0.0f && y <= ground + 1.0f && hero->getMoveSpeedY() <= 0.0f;

    if (isOnGround) {
        // The ground ends (or a gap begins) just ahead.
        const float ahead = land->getHeight(x + speed * JUMP_LEAD_SECOND + JUMP_LEAD_UNITS);
        touches.isJump = ahead <= 0.0f || ahead > ground + 1.0f;
        for (const Item* item : scene.getItemList()) {
            const float distance = item->getPositionX() - x;
            if (item->isVisible() && item->getSpeedRate() > 1.0f &&
                distance >= speed * ITEM_LOOK_MIN_SECOND && distance <= speed * ITEM_LOOK_MAX_SECOND) {
                touches.isJump = true;
            }
        }
    } else if (hero->getMoveSpeedY() < 0.0f && hero->getJumpCount() < HERO_JUMP_MAX) {
        // Coming down where there is no ground, or below the next surface.
        const float below = land->getHeight(x + speed * LANDING_LOOK_SECOND);
        touches.isJump = below <= 0.0f || y < below;
    }

    if (!hero->isBoost()) {
        for (const Monster* monster : scene.getMonsterList()) {
            const float distance = monster->getPositionX() - x;
            if (monster->isAlive() && distance >= 0.0f && distance <= ATTACK_REACH) {
                touches.isAttack = true;
                break;
            }
        }
    }
    touches.isBoost = !hero->isBoost() && scene.getBoostGauge().getCount() >= BOOST_COUNT;
    return touches;
}

}  // namespace Hosts
