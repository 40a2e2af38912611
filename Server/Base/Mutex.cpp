#include "Server/Base/Mutex.h"

namespace Server {

namespace {

thread_local int tHeld = 0;

// Out of line, so that each use finds the thread's count afresh: a coroutine
// moves between threads inside a function that would otherwise keep the
// address of the first thread's count across the wait.
__attribute__((noinline)) void countLock() { ++tHeld; }
__attribute__((noinline)) void countUnlock() { --tHeld; }

}  // namespace

void Mutex::lock() {
    mMutex.lock();
    countLock();
}

bool Mutex::try_lock() {
    if (!mMutex.try_lock()) {
        return false;
    }
    countLock();
    return true;
}

void Mutex::unlock() {
    countUnlock();
    mMutex.unlock();
}

__attribute__((noinline)) int Mutex::heldByThisThread() { return tHeld; }

void SharedMutex::lock() {
    mMutex.lock();
    countLock();
}

bool SharedMutex::try_lock() {
    if (!mMutex.try_lock()) {
        return false;
    }
    countLock();
    return true;
}

void SharedMutex::unlock() {
    countUnlock();
    mMutex.unlock();
}

void SharedMutex::lock_shared() {
    mMutex.lock_shared();
    countLock();
}

bool SharedMutex::try_lock_shared() {
    if (!mMutex.try_lock_shared()) {
        return false;
    }
    countLock();
    return true;
}

void SharedMutex::unlock_shared() {
    countUnlock();
    mMutex.unlock_shared();
}

}  // namespace Server
