#include "Server/Base/Coroutine.h"

#include <sys/mman.h>
#include <ucontext.h>

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "Server/Base/Mutex.h"

#if defined(__SANITIZE_ADDRESS__)
#define BRINDLEMOOR_FIBER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRINDLEMOOR_FIBER_SANITIZER 1
#endif
#endif

#ifdef BRINDLEMOOR_FIBER_SANITIZER
extern "C" {
void __sanitizer_start_switch_fiber(void** fakeStackSave, const void* bottom, size_t size);
void __sanitizer_finish_switch_fiber(void* fakeStackSave, const void** bottomOld, size_t* sizeOld);
}
#endif

namespace Server {
namespace Coroutine {

namespace {

// The address sanitizer is told of each switch between stacks, so that it
// checks each stack as its own.
void beginSwitch(void** fakeStack, const void* bottom, size_t size) {
#ifdef BRINDLEMOOR_FIBER_SANITIZER
    __sanitizer_start_switch_fiber(fakeStack, bottom, size);
#else
    (void)fakeStack;
    (void)bottom;
    (void)size;
#endif
}

void endSwitch(void* fakeStack, const void** bottomOld, size_t* sizeOld) {
#ifdef BRINDLEMOOR_FIBER_SANITIZER
    __sanitizer_finish_switch_fiber(fakeStack, bottomOld, sizeOld);
#else
    (void)fakeStack;
    (void)bottomOld;
    (void)sizeOld;
#endif
}

// Enough for a handler and the database library beneath it; only the pages
// a coroutine touches take memory. A page at the bottom stays unmapped, so
// an overflow faults instead of writing over a neighbour.
constexpr size_t STACK_BYTES = 256 * 1024;
constexpr size_t GUARD_BYTES = 4096;
// Stacks kept for reuse, so a busy server does not map and unmap them.
constexpr size_t POOL_MAX = 512;

// Taken around the pool alone, never across a switch of stacks.
std::mutex gPoolMutex;
std::vector<void*> gPool;

void* takeStack() {
    {
        std::lock_guard<std::mutex> lock(gPoolMutex);
        if (!gPool.empty()) {
            void* stack = gPool.back();
            gPool.pop_back();
            return stack;
        }
    }
    void* stack = mmap(nullptr, STACK_BYTES, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (stack == MAP_FAILED) {
        throw std::bad_alloc();
    }
    mprotect(stack, GUARD_BYTES, PROT_NONE);
    return stack;
}

void giveStack(void* stack) {
    {
        std::lock_guard<std::mutex> lock(gPoolMutex);
        if (gPool.size() < POOL_MAX) {
            gPool.push_back(stack);
            return;
        }
    }
    munmap(stack, STACK_BYTES);
}

struct Frame {
    std::function<void()> body;
    Schedule schedule;
    ucontext_t context;
    // The thread's context that the running step returns to.
    ucontext_t* pCaller = nullptr;
    void* stack = nullptr;
    // Set by await before it suspends; taken by the step that returns.
    std::function<void(Resume)> begin;
    bool isFinished = false;
    // The stack of the thread that runs the current step, for the sanitizer.
    const void* pCallerStack = nullptr;
    size_t callerStackBytes = 0;
    void* pFakeStack = nullptr;
    // The server locks its thread held when the current step began: one
    // more at a wait is a lock taken by the coroutine and not let go.
    int locksAtStep = 0;
};

thread_local Frame* tpCurrent = nullptr;

void entry(unsigned int high, unsigned int low) {
    auto* frame =
        reinterpret_cast<Frame*>((static_cast<uintptr_t>(high) << 32) | static_cast<uintptr_t>(low));
    endSwitch(nullptr, &frame->pCallerStack, &frame->callerStackBytes);
    try {
        frame->body();
    } catch (...) {
        // A handler's failure ends its coroutine, never the thread under it.
    }
    frame->isFinished = true;
    beginSwitch(nullptr, frame->pCallerStack, frame->callerStackBytes);
    swapcontext(&frame->context, frame->pCaller);
}

void step(Frame* frame) {
    ucontext_t caller;
    frame->pCaller = &caller;
    Frame* outer = tpCurrent;
    tpCurrent = frame;
    frame->locksAtStep = Mutex::heldByThisThread();
    void* fakeStack = nullptr;
    beginSwitch(&fakeStack, frame->stack, STACK_BYTES);
    swapcontext(&caller, &frame->context);
    endSwitch(fakeStack, nullptr, nullptr);
    tpCurrent = outer;
    if (frame->isFinished) {
        giveStack(frame->stack);
        delete frame;
        return;
    }
    // Suspended. Taken onto this stack first: once begin hands the resume
    // on, the coroutine may run again elsewhere and its frame change.
    std::function<void(Resume)> begin = std::move(frame->begin);
    frame->begin = nullptr;
    Schedule schedule = frame->schedule;
    begin([schedule = std::move(schedule), frame] { schedule([frame] { step(frame); }); });
}

}  // namespace

void start(std::function<void()> body, Schedule schedule) {
    auto* frame = new Frame();
    frame->body = std::move(body);
    frame->schedule = std::move(schedule);
    try {
        frame->stack = takeStack();
    } catch (...) {
        delete frame;
        throw;
    }
    getcontext(&frame->context);
    frame->context.uc_stack.ss_sp = frame->stack;
    frame->context.uc_stack.ss_size = STACK_BYTES;
    frame->context.uc_link = nullptr;
    auto address = reinterpret_cast<uintptr_t>(frame);
    makecontext(&frame->context, reinterpret_cast<void (*)()>(&entry), 2,
                static_cast<unsigned int>(address >> 32), static_cast<unsigned int>(address & 0xFFFFFFFFu));
    step(frame);
}

bool isInside() { return tpCurrent != nullptr; }

namespace {
thread_local void (*tpEndHold)(void*) = nullptr;
thread_local void* tpHoldContext = nullptr;
}  // namespace

void holdUntilWait(void (*end)(void*), void* context) {
    endHold();
    tpEndHold = end;
    tpHoldContext = context;
}

void endHold() {
    if (tpEndHold) {
        void (*end)(void*) = tpEndHold;
        tpEndHold = nullptr;
        end(tpHoldContext);
    }
}

void await(std::function<void(Resume)> begin) {
    endHold();
    Frame* frame = tpCurrent;
    if (!frame) {
        // A plain thread waits in place.
        struct Wait {
            std::mutex mutex;
            std::condition_variable woken;
            bool isWoken = false;
        };
        auto wait = std::make_shared<Wait>();
        begin([wait] {
            std::lock_guard<std::mutex> lock(wait->mutex);
            wait->isWoken = true;
            wait->woken.notify_one();
        });
        std::unique_lock<std::mutex> lock(wait->mutex);
        wait->woken.wait(lock, [&wait] { return wait->isWoken; });
        return;
    }
    int held = Mutex::heldByThisThread() - frame->locksAtStep;
    if (held != 0) {
        // Going on would leave the lock to whatever runs next on this thread,
        // and the coroutine would unlock it on another: stop here, where the
        // fault is, rather than at the deadlock it would cause later.
        std::fprintf(stderr,
                     "brindlemoor-server: a coroutine suspends while it holds %d server lock(s); no "
                     "mutex may be held across a wait (Server/Base/Coroutine.h)\n",
                     held);
        std::abort();
    }
    frame->begin = std::move(begin);
    beginSwitch(&frame->pFakeStack, frame->pCallerStack, frame->callerStackBytes);
    swapcontext(&frame->context, frame->pCaller);
    // Maybe on another thread now.
    endSwitch(frame->pFakeStack, &frame->pCallerStack, &frame->callerStackBytes);
}

}  // namespace Coroutine
}  // namespace Server
