#pragma once

#include <string>

#include "Server/App/Config.h"
#include "Server/Cli/OptionTable.h"

namespace Server {

// The command line of brindlemoor-server.
class Options {
public:
    using Outcome = Cli::Outcome;

    // The build's defaults: its application code and the shipped banned-word list.
    static Config defaultConfig();

    static Outcome parse(int argc, const char* const argv[], Config& config, std::string& error);

    static std::string usage();
    static const Cli::OptionTable<Config>& table();
};

}  // namespace Server
