#pragma once

#include "Engine/Base/Log.h"

namespace Fuzz {

// The error lines bad input writes are expected: kept out of the output,
// where they would only slow the run.
inline bool silenceLog() {
    Engine::Log::setSink([](Engine::Log::Priority, const std::string&, const std::string&) {});
    return true;
}

}  // namespace Fuzz
