// The application's own records: its counters, messages and files.
#include <fstream>

#include "Server/Api/Call.h"
#include "Server/Api/Results.h"
#include "Server/Text/Base64.h"

namespace Server {

using Storage::Status;

// Goes through the same writeSlot as userSetCounter, but the owner is APPLICATION_OWNER instead of
// call.gamerId, so all gamers write to one shared set of slots.
int Api::appSetCounter(Call& call) const {
    return writeSlot(call, SlotKind::COUNTER, Storage::APPLICATION_OWNER, APP_COUNTER_COUNT);
}

int Api::appGetCounter(Call& call) const {
    return readSlot(call, SlotKind::COUNTER, Storage::APPLICATION_OWNER, APP_COUNTER_COUNT);
}

int Api::appSetMessage(Call& call) const {
    return writeSlot(call, SlotKind::MESSAGE, Storage::APPLICATION_OWNER, APP_MESSAGE_COUNT);
}

int Api::appGetMessage(Call& call) const {
    return readSlot(call, SlotKind::MESSAGE, Storage::APPLICATION_OWNER, APP_MESSAGE_COUNT);
}

int Api::appInfo(Call& call) const {
    std::string messages[APP_MESSAGE_COUNT];
    int64_t counters[APP_COUNTER_COUNT] = {};
    for (int i = 0; i < APP_MESSAGE_COUNT; ++i) {
        // Slots are numbered from 1 and the arrays from 0, hence i + 1. Only FAILED ends the call;
        // a slot that was never set does not.
        if (mStore.getMessage(Storage::APPLICATION_OWNER, i + 1, messages[i]) == Status::FAILED) {
            return Result::DATABASE_FIND;
        }
    }
    for (int i = 0; i < APP_COUNTER_COUNT; ++i) {
        if (mStore.getCounter(Storage::APPLICATION_OWNER, i + 1, counters[i]) == Status::FAILED) {
            return Result::DATABASE_FIND;
        }
    }
    call.addInt("id", 1);
    call.addString("name", mConfig.appName);
    call.addInt("version", 1);
    call.addString("term1", "");
    call.addString("term2", "");
    call.addString("privacy", "");
    // The fixed indices need APP_MESSAGE_COUNT to be at least 2 and APP_COUNTER_COUNT at least 3.
    call.addString("message1", messages[0]);
    call.addString("message2", messages[1]);
    call.addInt("counter1", counters[0]);
    call.addInt("counter2", counters[1]);
    call.addInt("counter3", counters[2]);
    return Result::SUCCESS;
}

int Api::appGetFile(Call& call) const {
    std::string name;
    // The name is joined to filesDir below, so isFileName must pass first: it refuses '/' and a
    // leading dot, which keeps the path inside that directory.
    if (!Parameter::readText(call.param(0), 64, false, name) || !Parameter::isFileName(name)) {
        return Result::VALUE_NOT_CORRECT;
    }
    if (mConfig.filesDir.empty()) {
        return Result::DATABASE_FIND;
    }
    std::ifstream file(mConfig.filesDir + "/" + name, std::ios::binary);
    if (!file) {
        return Result::DATABASE_FIND;
    }
    std::string content;
    char chunk[8192];
    // The last, short read fails but still leaves bytes in gcount(), so both are tested: 20000
    // bytes come as 8192, 8192 and 3616. Checking the size after each chunk stops a huge file
    // early.
    while (file.read(chunk, sizeof(chunk)) || file.gcount() > 0) {
        content.append(chunk, static_cast<size_t>(file.gcount()));
        if (content.size() > FILE_MAX_BYTES) {
            return Result::DATABASE_FIND;
        }
    }
    // Reaching the end sets only the eof and fail bits; bad() tells a real read error from it, so
    // a truncated file is not sent.
    if (file.bad()) {
        return Result::DATABASE_FIND;
    }
    // Standard Base64 with '/': the game's decoder skips '-'.
    call.addString("content", Base64::encode(content));
    return Result::SUCCESS;
}

}  // namespace Server
