#pragma once

#include <ostream>
#include <string>

#include "Server/Cli/OptionTable.h"
#include "Server/Storage/StoreConfig.h"

namespace Server {

// brindlemoor-server-admin: the operator's commands on the server's store.
// It writes only through the store, so a running server on the same store
// sees each change at its next ranking request.
class Admin {
public:
    // Exit status: 0 done, 1 failed (unknown player, store error), 2 bad command line.
    static int run(int argc, const char* const argv[], std::ostream& out, std::ostream& err);
    static std::string usage();
    static const Cli::OptionTable<StoreConfig>& options();
    // The first cells of the README's table of the commands.
    static std::string documentedCommands();
};

}  // namespace Server
