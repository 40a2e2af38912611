#pragma once

#include <cstdint>
#include <string>

#include "Server/Api/Answer.h"
#include "Server/Api/Api.h"
#include "Server/Api/Parameters.h"

namespace Server {

// One operation under way: what it was given and what it answers.
struct Api::Call {
    Parameters params;
    // The signed-in gamer, for operations that need a session.
    int64_t gamerId = 0;
    bool isSecure = false;
    Answer answer;
    std::string setCookie;
    // For the metrics: the push rule a refused push broke.
    const char* refusedRule = nullptr;

    const std::string* param(size_t index) const { return params.at(index); }
    void addInt(const char* key, int64_t value) { answer.addInt(key, value); }
    void addString(const char* key, const std::string& value) { answer.addString(key, value); }
    void addValue(const char* key, rapidjson::Value& value) { answer.addValue(key, value); }
    rapidjson::Document::AllocatorType& allocator() { return answer.allocator(); }
};

}  // namespace Server
