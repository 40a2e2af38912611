#pragma once

#include <string>

#include "Server/Api/ApiConfig.h"
#include "Server/Base/Log.h"
#include "Server/Http/FrontConfig.h"
#include "Server/Replays/ReplayConfig.h"
#include "Server/Storage/StoreConfig.h"

namespace Server {

// How one server instance runs; filled from the command line or by a test.
// Each layer reads only its own part.
struct Config : FrontConfig, ApiConfig, StoreConfig, ReplayConfig {
    std::string ngWordsPath;
    // Folder of the built web page served at "/" (empty: none).
    std::string webDir;
    // The log: logfmt ("text") or JSON lines, and the least level written
    // (debug, info, notice, warn, error); --verbose is "info".
    std::string logFormat = "text";
    std::string logLevel = "notice";
    bool isVerbose = false;
    // Where log lines go instead of standard error (tests).
    Log::Sink logSink;
};

}  // namespace Server
