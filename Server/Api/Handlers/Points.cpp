// The gamer's points: presented, used, answered with the new balance.
#include <climits>

#include "Server/Api/Call.h"
#include "Server/Api/Results.h"
#include "Server/Base/Clock.h"

namespace Server {

using Storage::Status;

namespace {

const int64_t POINT_LIMIT = INT32_MAX;

}  // namespace

int Api::pointPresent(Call& call) const {
    int64_t amount = 0;
    if (!Parameter::readInt(call.param(0), 1, POINT_LIMIT, amount)) {
        return Result::VALUE_NOT_CORRECT;
    }
    return changePoints(call, amount, "present");
}

int Api::pointUse(Call& call) const {
    std::string reason;
    int64_t amount = 0;
    if (!Parameter::readText(call.param(0), REASON_MAX_BYTES, false, reason) ||
        !Parameter::readInt(call.param(1), 1, POINT_LIMIT, amount)) {
        return Result::VALUE_NOT_CORRECT;
    }
    return changePoints(call, -amount, reason);
}

// A change of the gamer's points, answered with the new balance; one that
// would leave them outside 0 to POINT_LIMIT is refused as a bad value.
int Api::changePoints(Call& call, int64_t delta, const std::string& reason) const {
    int64_t balance = 0;
    Status status =
        mStore.changePoints(call.gamerId, delta, POINT_LIMIT, reason, nowMs(mConfig.clockMs) / 1000, balance);
    if (status == Status::NOT_FOUND) {
        return Result::VALUE_NOT_CORRECT;
    }
    if (status != Status::OK) {
        return Result::DATABASE_UPDATE;
    }
    call.addInt("point", balance);
    return Result::SUCCESS;
}

}  // namespace Server
