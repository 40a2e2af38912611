// The replay reader: any bytes are read without fault, and a replay it takes
// encodes to bytes it reads back to the same replay.
#include <cstdlib>

#include "App/Data/Replay.h"
#include "Fuzz/FuzzInput.h"

namespace {

bool isSame(const App::Data::Replay& a, const App::Data::Replay& b) {
    return a.version == b.version && a.seed == b.seed && a.gamerNumber == b.gamerNumber &&
           a.heroId == b.heroId && a.startStage == b.startStage && a.widthBits == b.widthBits &&
           a.touches == b.touches && a.frames == b.frames && a.check == b.check;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = Fuzz::textOf(data, size);
    App::Data::Replay replay;
    std::string error;
    if (!App::Data::Replay::decode(bytes, replay, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    App::Data::Replay again;
    if (!App::Data::Replay::decode(replay.encode(), again, error) || !isSame(replay, again)) std::abort();
    return 0;
}
