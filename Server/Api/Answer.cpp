#include "Server/Api/Answer.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <cstdio>
#include <ctime>

#include "Server/Api/Api.h"

namespace Server {

Answer::Answer() {
    mDocument.SetObject();
    mDocument.AddMember("result", rapidjson::Value(0), allocator());
}

void Answer::addInt(const char* key, int64_t value) {
    mDocument.AddMember(rapidjson::StringRef(key), rapidjson::Value(static_cast<int64_t>(value)),
                        allocator());
}

void Answer::addString(const char* key, const std::string& value) {
    rapidjson::Value text(value.data(), static_cast<rapidjson::SizeType>(value.size()), allocator());
    mDocument.AddMember(rapidjson::StringRef(key), text, allocator());
}

void Answer::addValue(const char* key, rapidjson::Value& value) {
    mDocument.AddMember(rapidjson::StringRef(key), value, allocator());
}

std::string Answer::text() const {
    // Each thread writes its answers into a buffer of its own that keeps its
    // room, so that a page's text is not grown anew through the allocator,
    // whose locks the threads would otherwise meet at.
    thread_local rapidjson::StringBuffer buffer(nullptr, 4096);
    buffer.Clear();
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    mDocument.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

namespace {

int64_t floorDivide(int64_t a, int64_t b) { return a / b - (a % b < 0 ? 1 : 0); }

// The local zone's offset from UTC at a time. The C library's conversion
// takes a lock of the whole process on every call, which every ranking row
// would queue for; offsets change only at quarter hours, so each thread
// keeps the offsets of the quarter hours it has asked about.
int64_t localOffset(int64_t seconds) {
    const int64_t QUARTER = 900;
    struct Kept {
        int64_t quarter = INT64_MIN;
        int64_t offset = 0;
    };
    thread_local Kept tKept[64];
    int64_t quarter = floorDivide(seconds, QUARTER);
    Kept& kept = tKept[static_cast<uint64_t>(quarter) % 64];
    if (kept.quarter != quarter) {
        time_t t = static_cast<time_t>(quarter * QUARTER);
        struct tm local {};
        localtime_r(&t, &local);
        kept.quarter = quarter;
        kept.offset = local.tm_gmtoff;
    }
    return kept.offset;
}

void putDigits(char*& out, int64_t value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out += width;
}

}  // namespace

std::string Api::formatTime(int64_t seconds, char separator) {
    int64_t local = seconds + localOffset(seconds);
    int64_t days = floorDivide(local, 86400);
    int64_t inDay = local - days * 86400;
    // The civil date of a day count since 1970-01-01, in eras of 400 years.
    int64_t shifted = days + 719468;
    int64_t era = floorDivide(shifted, 146097);
    int64_t dayOfEra = shifted - era * 146097;
    int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    int64_t day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
    int64_t month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    if (year < 0 || year > 9999) {
        time_t t = static_cast<time_t>(seconds);
        struct tm tm {};
        localtime_r(&t, &tm);
        char wide[64];
        std::snprintf(wide, sizeof(wide), "%04d%c%02d%c%02d %02d:%02d:%02d", tm.tm_year + 1900, separator,
                      tm.tm_mon + 1, separator, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
        return wide;
    }
    char text[19];
    char* out = text;
    putDigits(out, year, 4);
    *out++ = separator;
    putDigits(out, month, 2);
    *out++ = separator;
    putDigits(out, day, 2);
    *out++ = ' ';
    putDigits(out, inDay / 3600, 2);
    *out++ = ':';
    putDigits(out, inDay / 60 % 60, 2);
    *out++ = ':';
    putDigits(out, inDay % 60, 2);
    return std::string(text, sizeof(text));
}

}  // namespace Server
