// brindlemoor: the game in a desktop window.
#include <iostream>

#include "Hosts/Common/HostOptions.h"
#include "Hosts/Desktop/DesktopHost.h"

// Exits with 2 for bad options, 0 after a version or help text, and otherwise with what the host's
// run returns. The host is made last, so those early ways out do not touch it.
int main(int argc, char** argv) {
    Hosts::HostOptions options;
    std::string error;
    if (!options.parse(argc, argv, true, error)) {
        std::cerr << "brindlemoor: " << error << "\n" << Hosts::HostOptions::usage(argv[0], true);
        return 2;
    }
    if (options.isVersion) {
        std::cout << Hosts::HostOptions::versionLine("brindlemoor");
        return 0;
    }
    if (options.isHelp) {
        std::cout << Hosts::HostOptions::usage(argv[0], true);
        return 0;
    }
    return Hosts::DesktopHost(options).run();
}
