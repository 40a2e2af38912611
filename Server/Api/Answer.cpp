#include "Server/Api/Answer.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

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
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    mDocument.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string Api::formatTime(int64_t seconds, char separator) {
    time_t t = static_cast<time_t>(seconds);
    struct tm local {};
    localtime_r(&t, &local);
    char text[64];
    std::snprintf(text, sizeof(text), "%04d%c%02d%c%02d %02d:%02d:%02d", local.tm_year + 1900, separator,
                  local.tm_mon + 1, separator, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

}  // namespace Server
