#pragma once

#include <string>

namespace Hosts {

// Command-line options the hosts share.
struct HostOptions {
    std::string saveDirectory = "save";
    std::string serverUrl;
    std::string caFile;
    std::string resourceDirectory;
    std::string scriptFile;
    // A recorded run to play in the window (brindlemoor-server-admin replay).
    std::string replayFile;
    std::string screenshotFile;
    int frames = 0;
    // The screen in pixels (--window WxH); the headless host simulates it.
    int windowWidth = 0;
    int windowHeight = 0;
    // Seconds an HTTP exchange may take; 0 keeps the client's default.
    int timeoutSeconds = 0;
    bool hasSeed = false;
    unsigned int seed = 0;
    // The desktop's drawing: "gl" (falls back to software without a GL
    // context) or "software".
    std::string renderer = "gl";
    // Drawn frames show the scene between the last two steps at the clock's
    // fraction; off, each shows the last step as it is.
    bool isInterpolated = true;
    bool isDemo = false;
    bool isHelp = false;
    bool isVersion = false;

    // Parses argv; false with a message on a bad or unknown option.
    bool parse(int argc, char** argv, bool isDesktop, std::string& error);
    static std::string usage(const char* program, bool isDesktop);
    // What --version prints: "PROGRAM VERSION (commit COMMIT)\n".
    static std::string versionLine(const char* program);
    // The first three cells (option, default, hosts) of the README's table of options.
    static std::string documentedRows();
};

}  // namespace Hosts
