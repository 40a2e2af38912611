/*
 * Reads and writes the counters and messages of both the application and the gamers, whose
 * handlers differ only in the owner, kind and slot count they pass in. Each call checks the slot
 * number, then goes to the counter or the message side of the store. The owner is taken as given,
 * so the handler must choose it.
 */
#include <climits>

#include "Server/Api/Call.h"
#include "Server/Api/Results.h"

namespace Server {

using Storage::Status;

namespace {

const int64_t COUNTER_MAX = INT32_MAX;

}  // namespace

// Counters and messages are numbered slots of an owner (the application or
// the signed-in gamer); a call names the slot first, 1 to count.
int Api::writeSlot(Call& call, SlotKind kind, int64_t owner, int count) const {
    int64_t index = 0;
    if (!Parameter::readInt(call.param(0), 1, count, index)) {
        return Result::INDEX_NOT_CORRECT;
    }
    int64_t value = 0;
    std::string text;
    // Only the variable of the chosen kind is filled, and the store call below picks by the same
    // test. Messages may hold line breaks.
    const bool isValid = kind == SlotKind::COUNTER
                             ? Parameter::readInt(call.param(1), 0, COUNTER_MAX, value)
                             : Parameter::readText(call.param(1), MESSAGE_MAX_BYTES, true, text);
    if (!isValid) {
        return Result::VALUE_NOT_CORRECT;
    }
    const int slot = static_cast<int>(index);
    const Status status = kind == SlotKind::COUNTER ? mStore.setCounter(owner, slot, value)
                                                    : mStore.setMessage(owner, slot, text);
    return status == Status::OK ? Result::SUCCESS : Result::DATABASE_UPDATE;
}

// With a count of 3, slot "4" is refused before the store is asked. A slot never written is a
// success, not an error.
int Api::readSlot(Call& call, SlotKind kind, int64_t owner, int count) const {
    int64_t index = 0;
    if (!Parameter::readInt(call.param(0), 1, count, index)) {
        return Result::INDEX_NOT_CORRECT;
    }
    const int slot = static_cast<int>(index);
    int64_t value = 0;
    std::string text;
    const Status status = kind == SlotKind::COUNTER ? mStore.getCounter(owner, slot, value)
                                                    : mStore.getMessage(owner, slot, text);
    if (status == Status::FAILED) {
        return Result::DATABASE_FIND;
    }
    if (kind == SlotKind::COUNTER) {
        // An unset counter reads as 0, whatever the store left in value.
        call.addInt("value", status == Status::OK ? value : 0);
    } else {
        // Sent as plain text: the game shows it as received.
        call.addString("value", text);
    }
    return Result::SUCCESS;
}

}  // namespace Server
