#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

namespace Server {

// The server's log: one line per event on standard error, as logfmt
// (`time=... level=info event=access ...`) or as a JSON object, fields in
// the order given (those with an empty value left out). Lines below the level are not built at all. A line is
// one write, so lines of several threads never interleave.
class Log {
public:
    enum class Level { DEBUG, INFO, NOTICE, WARN, ERROR };
    enum class Format { TEXT, JSON };

    // One field of a line: text, or a number written as such in JSON.
    struct Field {
        Field(const char* name, std::string value) : key(name), text(std::move(value)) {}
        Field(const char* name, const char* value) : key(name), text(value) {}
        Field(const char* name, int64_t value) : key(name), text(std::to_string(value)), isNumber(true) {}
        Field(const char* name, int value) : key(name), text(std::to_string(value)), isNumber(true) {}
        // Milliseconds and the like, three decimals.
        Field(const char* name, double value);

        const char* key;
        std::string text;
        bool isNumber = false;
    };

    // Where the lines go; standard error when empty. Tests read them.
    using Sink = std::function<void(const std::string& line)>;

    Log() = default;
    Log(Level level, Format format, Sink sink = nullptr);

    bool isOn(Level level) const { return level >= mLevel; }
    void write(Level level, const char* event, std::initializer_list<Field> fields) const;
    // The line write would print, without its end of line (the time first).
    std::string line(Level level, const char* event, std::initializer_list<Field> fields) const;

    // The names on the command line: debug, info, notice, warn, error; text, json.
    static bool readLevel(const std::string& name, Level& level);
    static bool readFormat(const std::string& name, Format& format);
    static const char* name(Level level);

private:
    Level mLevel = Level::NOTICE;
    Format mFormat = Format::TEXT;
    Sink mSink;
};

}  // namespace Server
