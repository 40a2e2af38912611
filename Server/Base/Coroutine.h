#pragma once

#include <functional>

namespace Server {

// Stackful coroutines for request handlers. A handler running in one can
// wait for something slow, such as a database commit, without holding its
// thread: it is suspended, the thread serves other connections meanwhile,
// and it goes on where it stopped once the thing is done, on whichever
// thread its executor picks. The code it calls needs no change, except that
// no thread-owned lock (a mutex) may be held across a wait: await aborts
// when the coroutine still holds a Server::Mutex (Server/Base/Mutex.h) that
// it took, so the server's locks are of that type wherever a coroutine may
// take them.
namespace Coroutine {

// Runs a later step of a coroutine on its executor.
using Schedule = std::function<void(std::function<void()> step)>;
// Wakes a suspended coroutine: call it once, from any thread.
using Resume = std::function<void()>;

// Runs body on a stack of its own, its first step at once on the calling
// thread; each step after a wait goes through schedule.
void start(std::function<void()> body, Schedule schedule);

// True while the calling code runs inside a coroutine.
bool isInside();

// Something the calling thread holds that must end before it waits or its
// coroutine suspends (such as a read transaction kept open for the rest of a
// request): the next await calls end(context) first. One per thread; a new
// one ends the one before.
void holdUntilWait(void (*end)(void*), void* context);
// Ends the calling thread's hold now, when it has one.
void endHold();

// Hands begin the function that ends the wait, and returns once it has been
// called. Inside a coroutine the coroutine is suspended first, and begin
// runs after that on the thread that ran the step, so it may resume at once
// or leave that to another thread; elsewhere the calling thread waits.
// Suspends the calling coroutine; aborts when it holds a server lock.
void await(std::function<void(Resume)> begin);

}  // namespace Coroutine
}  // namespace Server
