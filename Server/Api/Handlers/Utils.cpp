// What the game asks of the server itself: its time and the NG words.
#include "Server/Api/Call.h"
#include "Server/Api/Results.h"
#include "Server/Base/Clock.h"

namespace Server {

int Api::utilNowTime(Call& call) const {
    int64_t seconds = nowMs(mConfig.clockMs) / 1000;
    call.addString("datetime", formatTime(seconds, '/'));
    call.addInt("timestamp", seconds);
    return Result::SUCCESS;
}

int Api::utilNgWords(Call& call) const {
    rapidjson::Value words(rapidjson::kArrayType);
    for (const auto& word : mNgWords.getWords()) {
        words.PushBack(
            rapidjson::Value(word.data(), static_cast<rapidjson::SizeType>(word.size()), call.allocator()),
            call.allocator());
    }
    call.addValue("words", words);
    return Result::SUCCESS;
}

}  // namespace Server
