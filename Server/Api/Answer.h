#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <string>

namespace Server {

// The JSON object a successful operation answers: "result" 0 first, then
// the operation's own members in the order added.
class Answer {
public:
    Answer();

    rapidjson::Document::AllocatorType& allocator() { return mDocument.GetAllocator(); }

    void addInt(const char* key, int64_t value);
    void addString(const char* key, const std::string& value);
    // Takes the value over (it is left null).
    void addValue(const char* key, rapidjson::Value& value);

    std::string text() const;

private:
    rapidjson::Document mDocument;
};

}  // namespace Server
