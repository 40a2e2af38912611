#pragma once

#include <cstdint>
#include <string>

#include "Server/Api/Answer.h"
#include "Server/Api/Api.h"
#include "Server/Api/Parameters.h"
#include "Server/Api/Results.h"

namespace Server {

// One operation under way: what it was given and what it answers.
struct Api::Call {
    Parameters params;
    // The signed-in gamer, for operations that need a session.
    int64_t gamerId = 0;
    bool isSecure = false;
    std::string client;
    // Set when a rate limit refused the call: its name, and its rate.
    const char* refusal = nullptr;
    int64_t limitPerHour = 0;
    Answer answer;
    std::string setCookie;
    // For the metrics: the push rule a refused push broke.
    const char* refusedRule = nullptr;

    const std::string* param(size_t index) const { return params.at(index); }
    // The result of a call a rate limit refused.
    int refuse(const char* name, int64_t perHour) {
        refusal = name;
        limitPerHour = perHour;
        return Result::TOO_MANY;
    }
    void addInt(const char* key, int64_t value) { answer.addInt(key, value); }
    void addString(const char* key, const std::string& value) { answer.addString(key, value); }
    void addValue(const char* key, rapidjson::Value& value) { answer.addValue(key, value); }
    rapidjson::Document::AllocatorType& allocator() { return answer.allocator(); }
};

}  // namespace Server
