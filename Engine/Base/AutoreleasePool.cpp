/*
 * Stores plain pointers without retaining them; clear gives each entry one release.
 */
#include "Engine/Base/AutoreleasePool.h"

#include <algorithm>

#include "Engine/Base/Ref.h"

namespace Engine {

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool instance;
    return instance;
}

void AutoreleasePool::addObject(Ref* object) { mObjects.push_back(object); }

void AutoreleasePool::clear() {
    // A release may autorelease further objects; they go into the other list, so this loop's
    // iterators stay valid.
    mDraining.swap(mObjects);
    for (Ref* object : mDraining) {
        object->release();
    }
    mDraining.clear();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(mObjects.begin(), mObjects.end(), object) != mObjects.end();
}

}  // namespace Engine
