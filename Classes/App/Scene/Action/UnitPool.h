#pragma once

#include <vector>

namespace App::Scene::Action {

// The units of one kind a run keeps on a panel. A shown unit is in use; a
// hidden one is free for the next acquire, so effects and thrown coins are
// made once and reused. The pool does not retain its units: their panel
// holds them until clear() takes them off it.
template <typename T>
class UnitPool {
public:
    // The first hidden unit, shown again; when every unit is in use, the one
    // make() returns (kept in the pool unless it is null).
    template <typename Make>
    T* acquire(Make&& make) {
        for (T* pUnit : mList) {
            if (!pUnit->isVisible()) {
                pUnit->setVisible(true);
                // Hidden and taken again in one step: not a move from its last place.
                pUnit->placeAnew();
                return pUnit;
            }
        }
        T* pUnit = make();
        if (pUnit != nullptr) mList.push_back(pUnit);
        return pUnit;
    }

    // Keeps a unit made and placed by the caller.
    void add(T* pUnit) { mList.push_back(pUnit); }

    // Each shown unit, in the order the pool got them.
    template <typename Visit>
    void forEachActive(Visit&& visit) const {
        for (T* pUnit : mList) {
            if (pUnit->isVisible()) visit(pUnit);
        }
    }

    template <typename Visit>
    void forEach(Visit&& visit) const {
        for (T* pUnit : mList) visit(pUnit);
    }

    // Takes every unit off its panel and forgets it.
    void clear() {
        for (T* pUnit : mList) pUnit->removeFromParent();
        mList.clear();
    }

    const std::vector<T*>& getList() const { return mList; }

private:
    std::vector<T*> mList;
};

}  // namespace App::Scene::Action
