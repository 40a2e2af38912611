/*
 * Runs one frame's hit tests in a fixed order: attacks on monsters, then coins, items and finally
 * monsters against the hero. Both monster tests share a list sorted by position, which lets them
 * stop early. Damage and dashes are applied directly, while kills, coins and hits on the hero are
 * also passed to the listener.
 */
#include "App/Scene/Action/CollisionPass.h"

#include <algorithm>

#include "App/Scene/Action/Attack.h"
#include "App/Scene/Action/Coin.h"
#include "App/Scene/Action/Hero.h"
#include "App/Scene/Action/Item.h"
#include "App/Scene/Action/Monster.h"

namespace App::Scene::Action {

namespace {

Engine::Rect moved(Engine::Rect rect, const Engine::Vec2& position) {
    rect.origin += position;
    return rect;
}

}  // namespace

void CollisionPass::run(Hero& hero, const UnitPool<Attack>& attacks, const std::vector<Monster*>& monsters,
                        const UnitPool<Coin>& coins, const UnitPool<Item>& items, Listener& listener) {
    // Taken once, so the coin, item and monster tests all use the hero's place at the start of the
    // pass.
    const Engine::Rect heroRect = moved(hero.getBodyRect(), hero.getPosition());

    // Sorting a copy leaves the caller's order alone, and the member keeps its memory from frame
    // to frame.
    mSortedMonsterList.assign(monsters.begin(), monsters.end());
    std::sort(mSortedMonsterList.begin(), mSortedMonsterList.end(), Unit::comparePosition);

    // Attacks go first, so a monster they kill in this frame can no longer hurt the hero.
    hitMonsters(attacks, listener);

    coins.forEachActive([&](Coin* pCoin) {
        if (heroRect.intersectsRect(moved(pCoin->getBodyRect(), pCoin->getPosition()))) {
            listener.onCoinTouched(pCoin);
        }
    });

    items.forEachActive([&](Item* pItem) {
        if (!heroRect.intersectsRect(moved(pItem->getBodyRect(), pItem->getPosition()))) return;
        pItem->setVisible(false);
        hero.dash(pItem->getSpeedRate());
    });

    if (!hero.isInvincible()) touchHero(hero, heroRect, listener);
}

void CollisionPass::hitMonsters(const UnitPool<Attack>& attacks, Listener& listener) const {
    attacks.forEachActive([&](Attack* pAttack) {
        const Engine::Rect attackRect = moved(pAttack->getAttackRect(), pAttack->getPosition());
        for (Monster* pMonster : mSortedMonsterList) {
            // With the list in ascending x, the monsters after this one lie at least as far right
            // and can be skipped too. SCAN_RANGE allows for attack rects that reach left of the
            // monster's position.
            if (attackRect.getMaxX() < pMonster->getPositionX() - SCAN_RANGE) break;
            // Passing over the dead also means that two attacks on one monster report its kill
            // once.
            if (!pMonster->isAlive() || pMonster->isInvincible()) continue;
            if (!attackRect.intersectsRect(moved(pMonster->getAttackRect(), pMonster->getPosition())))
                continue;
            pMonster->damage(pAttack->getAtk());
            // The flag is true for a kill by an attack and false for one by the boosting hero's
            // touch. The list still holds the pointer, so the listener must not destroy the
            // monster during the pass.
            if (!pMonster->isAlive()) listener.onKill(pMonster, true);
        }
    });
}

// The living monsters the boosting hero touches die; without a boost the
// first one he touches hits him, which ends the pass.
void CollisionPass::touchHero(Hero& hero, const Engine::Rect& heroRect, Listener& listener) const {
    for (Monster* pMonster : mSortedMonsterList) {
        if (heroRect.getMaxX() < pMonster->getPositionX() - SCAN_RANGE) return;
        if (!pMonster->isAlive()) continue;
        if (!heroRect.intersectsRect(moved(pMonster->getAttackRect(), pMonster->getPosition()))) continue;
        if (hero.isBoost()) {
            // Damage equal to the monster's remaining hit points is meant to kill it in one touch,
            // whatever the hero's attack value.
            pMonster->damage(pMonster->getHp());
            // A knocked-back monster ignores the hit and lives on: it is
            // booked when it really dies, not once per frame of contact.
            if (!pMonster->isAlive()) listener.onKill(pMonster, false);
            continue;
        }
        hero.damage(pMonster->getAtk());
        listener.onHeroHit();
        return;
    }
}

}  // namespace App::Scene::Action
