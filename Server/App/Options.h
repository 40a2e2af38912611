#pragma once

#include <string>

#include "Server/App/Config.h"

namespace Server {

// The command line of brindlemoor-server.
class Options {
public:
    enum class Outcome { RUN, HELP, FAILED };

    // The build's defaults: its application code and the shipped banned-word list.
    static Config defaultConfig();

    static Outcome parse(int argc, const char* const argv[], Config& config, std::string& error);

    static std::string usage();
};

}  // namespace Server
