/*
 * Formats log lines and hands each to the installed sink or, without one, prints it to stderr. All
 * the writing functions end in writeV, and one mutex guards the sink and the minimum priority.
 */
#include "Engine/Base/Log.h"

#include <cstdio>
#include <mutex>

namespace Engine {

namespace {
std::mutex sMutex;
Log::Sink sSink;
// A release build's log keeps info lines and above: no line per request.
#ifdef NDEBUG
Log::Priority sMinimum = Log::Priority::INFO;
#else
Log::Priority sMinimum = Log::Priority::DEBUG;
#endif

const char* priorityLetter(Log::Priority p) {
    switch (p) {
        case Log::Priority::VERBOSE:
            return "V";
        case Log::Priority::DEBUG:
            return "D";
        case Log::Priority::INFO:
            return "I";
        case Log::Priority::WARN:
            return "W";
        case Log::Priority::ERROR:
            return "E";
    }
    return "?";
}
}  // namespace

void Log::writeV(Priority priority, const char* tag, const char* format, va_list args) {
    char buffer[2048];
    // Longer messages are cut to 2047 characters. Formatting before locking keeps other threads
    // waiting for the output only.
    vsnprintf(buffer, sizeof(buffer), format, args);
    std::lock_guard<std::mutex> lock(sMutex);
    // The minimum filters stderr alone; a sink gets every priority.
    if (priority < sMinimum && !sSink) {
        return;
    }
    if (sSink) {
        // The sink runs with the mutex held, so it must not log or call setSink itself.
        sSink(priority, tag, buffer);
        return;
    }
    std::fprintf(stderr, "%s/%s: %s\n", priorityLetter(priority), tag, buffer);
}

void Log::write(Priority priority, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeV(priority, tag, format, args);
    va_end(args);
}

void Log::assertLine(const SourceLine& where) {
    write(Priority::ERROR, ASSERT_TAG, "%s function:%s line:%d", where.file, where.function, where.line);
}

void Log::debug(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeV(Priority::DEBUG, DEFAULT_TAG, format, args);
    va_end(args);
}

void Log::error(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeV(Priority::ERROR, DEFAULT_TAG, format, args);
    va_end(args);
}

// Returns the previous sink so that the caller can put it back; an empty one restores stderr.
Log::Sink Log::setSink(Sink sink) {
    std::lock_guard<std::mutex> lock(sMutex);
    Sink old = std::move(sSink);
    sSink = std::move(sink);
    return old;
}

void Log::setMinimumPriority(Priority priority) {
    std::lock_guard<std::mutex> lock(sMutex);
    sMinimum = priority;
}

}  // namespace Engine
