#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace Server {

// Milliseconds since the epoch, read where they are set; empty is the system clock.
using ClockMs = std::function<int64_t()>;

// The clock's milliseconds: a given one (tests move time by hand), else the system's.
inline int64_t nowMs(const ClockMs& clockMs) {
    if (clockMs) {
        return clockMs();
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace Server
