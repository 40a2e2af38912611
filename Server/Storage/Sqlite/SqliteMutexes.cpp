#include "Server/Storage/Sqlite/SqliteMutexes.h"

#include <pthread.h>
#include <sqlite3.h>

#include <new>

// SQLite's mutex methods take a struct of this name, which the library
// leaves to its mutex implementation.
struct sqlite3_mutex {
    pthread_mutex_t mutex;
};

namespace Server {
namespace Storage {
namespace Sqlite {

namespace {

// The library's static mutexes, SQLITE_MUTEX_STATIC_MAIN and after.
constexpr int FIRST_STATIC = SQLITE_MUTEX_STATIC_MAIN;
constexpr int STATIC_COUNT = SQLITE_MUTEX_STATIC_VFS3 - FIRST_STATIC + 1;
sqlite3_mutex staticMutexes[STATIC_COUNT];
bool areStaticsReady = false;

void initialize(sqlite3_mutex& m, int kind) {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, kind);
    pthread_mutex_init(&m.mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

int init() {
    if (!areStaticsReady) {
        for (sqlite3_mutex& m : staticMutexes) {
            initialize(m, PTHREAD_MUTEX_ADAPTIVE_NP);
        }
        areStaticsReady = true;
    }
    return SQLITE_OK;
}

int end() { return SQLITE_OK; }

sqlite3_mutex* allocate(int type) {
    if (type == SQLITE_MUTEX_FAST || type == SQLITE_MUTEX_RECURSIVE) {
        auto* m = new (std::nothrow) sqlite3_mutex;
        if (m) {
            initialize(*m,
                       type == SQLITE_MUTEX_RECURSIVE ? PTHREAD_MUTEX_RECURSIVE : PTHREAD_MUTEX_ADAPTIVE_NP);
        }
        return m;
    }
    if (type < FIRST_STATIC || type >= FIRST_STATIC + STATIC_COUNT) {
        return nullptr;
    }
    return &staticMutexes[type - FIRST_STATIC];
}

void release(sqlite3_mutex* m) {
    // Only the mutexes allocated dynamically come back here.
    pthread_mutex_destroy(&m->mutex);
    delete m;
}

void enter(sqlite3_mutex* m) { pthread_mutex_lock(&m->mutex); }

int tryEnter(sqlite3_mutex* m) { return pthread_mutex_trylock(&m->mutex) == 0 ? SQLITE_OK : SQLITE_BUSY; }

void leave(sqlite3_mutex* m) { pthread_mutex_unlock(&m->mutex); }

// Used by a debug build of the library in its assertions alone.
int isHeld(sqlite3_mutex*) { return 1; }

}  // namespace

bool useSpinningMutexes() {
    static const sqlite3_mutex_methods METHODS = {init,     end,   allocate, release, enter,
                                                  tryEnter, leave, isHeld,   isHeld};
    return sqlite3_config(SQLITE_CONFIG_MUTEX, &METHODS) == SQLITE_OK;
}

}  // namespace Sqlite
}  // namespace Storage
}  // namespace Server
