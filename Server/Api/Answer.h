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
    // The document holds its pool by address.
    Answer(const Answer&) = delete;
    Answer& operator=(const Answer&) = delete;

    rapidjson::Document::AllocatorType& allocator() { return mDocument.GetAllocator(); }

    void addInt(const char* key, int64_t value);
    void addString(const char* key, const std::string& value);
    // Takes the value over (it is left null).
    void addValue(const char* key, rapidjson::Value& value);

    std::string text() const;

private:
    // Room for a page of rankings in one piece: the library's first piece
    // would be 64 KB, asked of the allocator and given back for every answer.
    static constexpr size_t FIRST_ROOM = 4096;
    rapidjson::MemoryPoolAllocator<> mPool{FIRST_ROOM};
    rapidjson::Document mDocument{&mPool};
};

}  // namespace Server
