#pragma once

#include <utility>

namespace Engine {

// Reference-counted base of every engine object. A new object starts with one
// reference owned by its creator; autorelease hands that reference to the
// pool, which gives it back at the end of the frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference; the object is destroyed when none is left.
    void release();
    // Hands one reference to the current autorelease pool.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return mReferenceCount; }

    // Number of Ref objects alive in the process (for leak checks).
    static long getLiveCount();

protected:
    Ref();

private:
    unsigned int mReferenceCount;
};

// The creation idiom of engine objects: a new object that initialises is
// handed to the pool and returned; one that does not is destroyed, and null
// is returned.
template <typename T, typename... Args>
T* initAndAutorelease(T* object, Args&&... args) {
    if (object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace Engine
