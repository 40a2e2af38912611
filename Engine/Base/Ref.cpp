/*
 * Counts references in a plain integer per object and live objects in an atomic total; release
 * deletes the object itself, so it must come from new.
 */
#include "Engine/Base/Ref.h"

#include <atomic>
#include <cassert>

#include "Engine/Base/AutoreleasePool.h"

namespace Engine {

namespace {
std::atomic<long> sLiveCount{0};
}

Ref::Ref() : mReferenceCount(1) { ++sLiveCount; }

Ref::~Ref() { --sLiveCount; }

void Ref::retain() { ++mReferenceCount; }

void Ref::release() {
    assert(mReferenceCount > 0);
    if (--mReferenceCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

long Ref::getLiveCount() { return sLiveCount.load(); }

}  // namespace Engine
