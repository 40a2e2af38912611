#pragma once

#include <vector>

#include "App/Scene/Action/UnitPool.h"
#include "Engine/Base/Types.h"

namespace App::Scene::Action {

class Attack;
class Coin;
class Hero;
class Item;
class Monster;

// One frame's contacts between the hero, his attacks, the monsters, the coins
// and the items. It deals the hits and the items' speed-ups itself and tells
// the run what follows from them. Monsters are scanned in order of position,
// so that a scan ends at the first one far right of the rectangle; the sorted
// copy is kept from frame to frame, so a pass allocates nothing once grown.
class CollisionPass {
public:
    // What the run makes of the contacts.
    class Listener {
    public:
        virtual ~Listener() = default;
        // A monster died of a hit: of an attack (isByAttack), or of the
        // boosting hero.
        virtual void onKill(Monster* pMonster, bool isByAttack) = 0;
        virtual void onCoinTouched(Coin* pCoin) = 0;
        // The hero has taken a monster's hit; the pass ends with it.
        virtual void onHeroHit() = 0;
    };

    // The scan stops at a monster this far right of the rectangle.
    static constexpr float SCAN_RANGE = 1000.0f;

    void run(Hero& hero, const UnitPool<Attack>& attacks, const std::vector<Monster*>& monsters,
             const UnitPool<Coin>& coins, const UnitPool<Item>& items, Listener& listener);

private:
    void hitMonsters(const UnitPool<Attack>& attacks, Listener& listener) const;
    void touchHero(Hero& hero, const Engine::Rect& heroRect, Listener& listener) const;

    std::vector<Monster*> mSortedMonsterList;
};

}  // namespace App::Scene::Action
