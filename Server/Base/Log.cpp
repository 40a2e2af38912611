/*
 * Turns an event and its fields into a single line of logfmt or JSON and hands it to the sink, or
 * to standard error when there is none. The write method drops events below the level before any
 * text is built, then has line do the formatting; line itself does not check the level. Both
 * formats share one escaping routine, which keeps control characters out of values.
 */
#include "Server/Base/Log.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace Server {

namespace {

// Indexed by the numeric value of Level, both to print a name and to read one, so the order must
// match the enum.
const char* const LEVEL_NAMES[] = {"debug", "info", "notice", "warn", "error"};

// RFC 3339 in UTC with milliseconds, as log collectors read it.
std::string now() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    // Whole seconds go through the calendar conversion and the remainder is appended as three
    // digits: 1500 ms gives 1970-01-01T00:00:01.500Z.
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    // The reentrant form fills a local struct, so threads logging at once do not share a result.
    gmtime_r(&seconds, &utc);
    char text[32];
    size_t length = std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + length, sizeof(text) - length, ".%03dZ", static_cast<int>(ms % 1000));
    return text;
}

void appendJsonString(std::string& out, const std::string& value) {
    out += '"';
    for (char c : value) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

// logfmt: bare when the value holds no space, quote, '=' or control
// character; quoted with escapes otherwise.
void appendLogfmtValue(std::string& out, const std::string& value) {
    // An empty value is not bare, so it is written as a pair of quotes; a backslash also forces
    // quoting.
    bool isBare = !value.empty();
    for (char c : value) {
        if (c == ' ' || c == '"' || c == '=' || c == '\\' || static_cast<unsigned char>(c) < 0x20) {
            isBare = false;
            break;
        }
    }
    if (isBare) {
        out += value;
    } else {
        appendJsonString(out, value);
    }
}

}  // namespace

// The value is formatted here, once, so both formats print the same digits: 1.5 becomes 1.500.
Log::Field::Field(const char* name, double value) : key(name), isNumber(true) {
    char number[32];
    std::snprintf(number, sizeof(number), "%.3f", value);
    text = number;
}

Log::Log(Level level, Format format, Sink sink) : mLevel(level), mFormat(format), mSink(std::move(sink)) {}

std::string Log::line(Level level, const char* event, std::initializer_list<Field> fields) const {
    std::string out;
    out.reserve(256);
    if (mFormat == Format::JSON) {
        out += "{\"time\":\"" + now() + "\",\"level\":\"" + name(level) + "\",\"event\":";
        appendJsonString(out, event);
        for (const Field& field : fields) {
            // Tests the text, not the number: a numeric zero is stored as "0" and is kept.
            if (field.text.empty()) {
                continue;
            }
            out += ",";
            appendJsonString(out, field.key);
            out += ':';
            if (field.isNumber) {
                out += field.text;
            } else {
                appendJsonString(out, field.text);
            }
        }
        out += '}';
        return out;
    }
    out += "time=" + now() + " level=" + name(level) + " event=";
    appendLogfmtValue(out, event);
    for (const Field& field : fields) {
        if (field.text.empty()) {
            continue;
        }
        out += ' ';
        out += field.key;
        out += '=';
        appendLogfmtValue(out, field.text);
    }
    return out;
}

void Log::write(Level level, const char* event, std::initializer_list<Field> fields) const {
    if (!isOn(level)) {
        return;
    }
    std::string text = line(level, event, fields);
    if (mSink) {
        mSink(text);
        return;
    }
    // The newline is added only here, so a sink gets the line without it. Joining it to the text
    // first lets the whole line go out in one call.
    text += '\n';
    // One write a line; a short write (a full pipe) loses the rest of that line only.
    ssize_t ignored = ::write(STDERR_FILENO, text.data(), text.size());
    (void)ignored;
}

// Matches the exact lower-case name; on failure the caller's level is left as it was.
bool Log::readLevel(const std::string& text, Level& level) {
    for (int i = 0; i < 5; ++i) {
        if (text == LEVEL_NAMES[i]) {
            level = static_cast<Level>(i);
            return true;
        }
    }
    return false;
}

bool Log::readFormat(const std::string& text, Format& format) {
    if (text == "text" || text == "json") {
        format = text == "text" ? Format::TEXT : Format::JSON;
        return true;
    }
    return false;
}

const char* Log::name(Level level) { return LEVEL_NAMES[static_cast<int>(level)]; }

}  // namespace Server
