// brindlemoor-headless: runs the game on a virtual clock from a script.
#include <iostream>

#include "Hosts/Common/HostOptions.h"
#include "Hosts/Headless/HeadlessHost.h"

// Exits with 2 for bad options and 0 after a version or help text. Otherwise the script decides: 0
// when it held, 1 when it failed or the session could not start.
int main(int argc, char** argv) {
    Hosts::HostOptions options;
    std::string error;
    if (!options.parse(argc, argv, false, error)) {
        std::cerr << "brindlemoor-headless: " << error << "\n" << Hosts::HostOptions::usage(argv[0], false);
        return 2;
    }
    if (options.isVersion) {
        std::cout << Hosts::HostOptions::versionLine("brindlemoor-headless");
        return 0;
    }
    if (options.isHelp) {
        std::cout << Hosts::HostOptions::usage(argv[0], false);
        return 0;
    }
    return Hosts::HeadlessHost(options).run();
}
