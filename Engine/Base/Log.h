#pragma once

#include <cstdarg>
#include <functional>
#include <string>

namespace Engine {

// The platform log. Lines go to stderr unless a sink is installed (tests
// install one to read what was written).
class Log {
public:
    enum class Priority { VERBOSE, DEBUG, INFO, WARN, ERROR };
    using Sink = std::function<void(Priority, const std::string& tag, const std::string& message)>;

    // Tag of the assertion lines the game writes for bad indexes and values.
    static constexpr const char* ASSERT_TAG = "engine-assert";
    static constexpr const char* DEFAULT_TAG = "brindlemoor";

    static void write(Priority priority, const char* tag, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    // A place in the source, taken where it is built: as a default argument
    // it names the caller, so no call site types its own file or line.
    struct SourceLine {
        SourceLine(const char* fileName = __builtin_FILE(), const char* functionName = __builtin_FUNCTION(),
                   int lineNumber = __builtin_LINE())
            : file(fileName), function(functionName), line(lineNumber) {}
        const char* file;
        const char* function;
        int line;
    };

    // The engine's assertion line: "<file> function:<function> line:<line>" at
    // error priority under ASSERT_TAG, naming the caller.
    static void assertLine(const SourceLine& where = SourceLine());
    // A debug-priority line under the default tag.
    static void debug(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void error(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // Replaces the sink; an empty sink restores stderr. Returns the old one.
    static Sink setSink(Sink sink);
    // Lines below this priority are dropped when no sink is installed
    // (default DEBUG in debug builds, INFO in release builds).
    static void setMinimumPriority(Priority priority);

private:
    static void writeV(Priority priority, const char* tag, const char* format, va_list args);
};

}  // namespace Engine
