#include "Hosts/Common/HostOptions.h"

#include <cstdlib>

namespace Hosts {

namespace {
bool parseUnsigned(const std::string& text, unsigned long max, unsigned long& value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 10)
        return false;
    value = std::strtoul(text.c_str(), nullptr, 10);
    return value <= max;
}
}  // namespace

bool HostOptions::parse(int argc, char** argv, bool isDesktop, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = "option " + arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            isHelp = true;
        } else if (arg == "--save") {
            if (!value(saveDirectory)) return false;
        } else if (arg == "--server") {
            if (!value(serverUrl)) return false;
            if (!serverUrl.empty() && serverUrl.back() != '/') serverUrl += '/';
        } else if (arg == "--ca") {
            if (!value(caFile)) return false;
        } else if (arg == "--resources") {
            if (!value(resourceDirectory)) return false;
        } else if (arg == "--timeout") {
            unsigned long n = 0;
            if (!value(text)) return false;
            if (!parseUnsigned(text, 600UL, n) || n == 0) {
                error = "--timeout needs a whole number of seconds from 1 to 600, not \"" + text + "\"";
                return false;
            }
            timeoutSeconds = static_cast<int>(n);
        } else if (arg == "--seed") {
            unsigned long n = 0;
            if (!value(text)) return false;
            if (!parseUnsigned(text, 0xffffffffUL, n)) {
                error = "--seed needs a whole number from 0 to 4294967295, not \"" + text + "\"";
                return false;
            }
            hasSeed = true;
            seed = static_cast<unsigned int>(n);
        } else if (arg == "--script" && isDesktop) {
            if (!value(scriptFile)) return false;
        } else if (arg == "--screenshot" && isDesktop) {
            if (!value(screenshotFile)) return false;
        } else if (arg == "--frames" && isDesktop) {
            unsigned long n = 0;
            if (!value(text)) return false;
            if (!parseUnsigned(text, 1000000UL, n)) {
                error = "--frames needs a whole number up to 1000000, not \"" + text + "\"";
                return false;
            }
            frames = static_cast<int>(n);
        } else if (arg == "--window") {
            if (!value(text)) return false;
            const size_t x = text.find('x');
            unsigned long w = 0;
            unsigned long h = 0;
            if (x == std::string::npos || !parseUnsigned(text.substr(0, x), 16384UL, w) ||
                !parseUnsigned(text.substr(x + 1), 16384UL, h) || w < 64 || h < 64) {
                error = "--window needs WIDTHxHEIGHT in pixels, each 64 to 16384, not \"" + text + "\"";
                return false;
            }
            windowWidth = static_cast<int>(w);
            windowHeight = static_cast<int>(h);
        } else if (arg == "--demo") {
            isDemo = true;
        } else if (!isDesktop && !arg.empty() && arg[0] != '-' && scriptFile.empty()) {
            scriptFile = arg;
        } else {
            error = "unknown option \"" + arg + "\"";
            return false;
        }
    }
    if (!isDesktop && !isHelp && scriptFile.empty()) {
        error = "no script file given";
        return false;
    }
    if (isDesktop && !screenshotFile.empty() && frames <= 0) frames = 1;
    return true;
}

std::string HostOptions::usage(const char* program, bool isDesktop) {
    std::string common =
        "  --save DIR        folder of the save data and the cookie file\n"
        "  --server URL      base address of the game server\n"
        "  --ca FILE         certificate authority the game trusts for the server\n"
        "  --resources DIR   the game package (default: the build's Resources)\n"
        "  --timeout SECONDS limit on one exchange with the server (default 15)\n"
        "  --seed N          seed the game's random engine (tests only)\n"
        "  --window WxH      the screen's size in pixels (default 1280x720 on the desktop, 1704x960 "
        "headless)\n";
    if (isDesktop) {
        return std::string("usage: ") + program + " [options]\n" + common +
               "  --script FILE     run an acceptance script while the game is shown\n"
               "  --screenshot FILE render with the software renderer, write a PNG and exit\n"
               "  --frames N        frames to run before the screenshot (default 1)\n"
               "  --demo            run the engine demo scene instead of the game\n";
    }
    return std::string("usage: ") + program + " [options] SCRIPT\n" + common +
           "  --demo            run the engine demo scene instead of the game\n";
}

}  // namespace Hosts
