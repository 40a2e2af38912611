// brindlemoor-web: the game in a browser page (see index.html for the page).
#include <iostream>

#include "Hosts/Common/HostOptions.h"
#include "Hosts/Web/WebHost.h"

int main(int argc, char** argv) {
    Hosts::HostOptions options;
    std::string error;
    if (!options.parse(argc, argv, true, error)) {
        std::cerr << "brindlemoor-web: " << error << std::endl;
        return 2;
    }
    // The host lives as long as the page: the frame loop goes on after main.
    static Hosts::WebHost host(options);
    return host.run();
}
