/*
 * Turns a command line into the fields of HostOptions and prints the same options back as help
 * text and as table rows for documentation. One table drives all three: parse() looks up the row
 * whose name equals the argument and stores the value through it, while usage() and
 * documentedRows() walk the rows in order and ask defaultOf() for each default. A row either names
 * a string field that takes its value unchanged or brings a reader that checks and converts it.
 * --help and --version stand outside the table and are handled by hand in each function.
 */
#include "Hosts/Common/HostOptions.h"

#include <BrindlemoorBuildInfo.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "Engine/Network/HttpClient.h"

namespace Hosts {

namespace {

// Takes plain decimal digits only, so a sign, a space or a hex prefix fails before strtoul, which
// would accept some of them. Leading zeros count towards the ten characters: "00000000005" has
// eleven and fails. value is written even when it turns out above max, so callers use it only
// after true.
bool parseUnsigned(const std::string& text, unsigned long max, unsigned long& value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 10)
        return false;
    value = std::strtoul(text.c_str(), nullptr, 10);
    return value <= max;
}

// One option: how it reads its value, where it applies and what it defaults
// to. A text option with no reader of its own goes to its field as given.
struct Option {
    const char* name;
    const char* placeholder;  // empty for a flag
    bool isDesktopOnly;
    const char* help;
    // The default in words when the field's own (empty, 0) stands for the host's choice.
    const char* defaultNote;
    // Each row sets either this or read, because parse() writes through text whenever read is
    // null.
    std::string HostOptions::*text;
    bool (*read)(HostOptions& options, const std::string& value, std::string& error);
    // For a default kept elsewhere in the code.
    std::string (*computedDefault)();
};

// The option's field holds 0 for the client's own limit, so the number shown comes from the
// client's constant and follows it when it changes.
std::string clientTimeout() {
    return std::to_string(static_cast<int>(Engine::HttpClient::DEFAULT_TIMEOUT_SECONDS));
}

// "host/api" becomes "host/api/", while an empty value stays empty rather than turning into a lone
// slash.
bool readServer(HostOptions& o, const std::string& value, std::string&) {
    o.serverUrl = value;
    if (!o.serverUrl.empty() && o.serverUrl.back() != '/') o.serverUrl += '/';
    return true;
}

// 0 is refused because the field uses it to mean the client's default.
bool readTimeout(HostOptions& o, const std::string& value, std::string& error) {
    unsigned long n = 0;
    if (!parseUnsigned(value, 600UL, n) || n == 0) {
        error = "--timeout needs a whole number of seconds from 1 to 600, not \"" + value + "\"";
        return false;
    }
    o.timeoutSeconds = static_cast<int>(n);
    return true;
}

// 0 is a valid seed, so hasSeed, not the number, tells whether one was given.
bool readSeed(HostOptions& o, const std::string& value, std::string& error) {
    unsigned long n = 0;
    if (!parseUnsigned(value, 0xffffffffUL, n)) {
        error = "--seed needs a whole number from 0 to 4294967295, not \"" + value + "\"";
        return false;
    }
    o.hasSeed = true;
    o.seed = static_cast<unsigned int>(n);
    return true;
}

// Splits at the first lowercase x: "1280x720" gives 1280 and 720, "1280X720" has no x to split at,
// and "1280x720x2" leaves "720x2", which is not all digits. Both fields are written only after
// both sides pass, so a bad value never leaves half a size.
bool readWindow(HostOptions& o, const std::string& value, std::string& error) {
    const size_t x = value.find('x');
    unsigned long w = 0;
    unsigned long h = 0;
    if (x == std::string::npos || !parseUnsigned(value.substr(0, x), 16384UL, w) ||
        !parseUnsigned(value.substr(x + 1), 16384UL, h) || w < 64 || h < 64) {
        error = "--window needs WIDTHxHEIGHT in pixels, each 64 to 16384, not \"" + value + "\"";
        return false;
    }
    o.windowWidth = static_cast<int>(w);
    o.windowHeight = static_cast<int>(h);
    return true;
}

// 0 passes here; parse() raises it to 1 when the desktop takes a screenshot.
bool readFrames(HostOptions& o, const std::string& value, std::string& error) {
    unsigned long n = 0;
    if (!parseUnsigned(value, 1000000UL, n)) {
        error = "--frames needs a whole number up to 1000000, not \"" + value + "\"";
        return false;
    }
    o.frames = static_cast<int>(n);
    return true;
}

bool readRenderer(HostOptions& o, const std::string& value, std::string& error) {
    if (value != "gl" && value != "software") {
        error = "--renderer needs gl or software, not \"" + value + "\"";
        return false;
    }
    o.renderer = value;
    return true;
}

bool readInterpolation(HostOptions& o, const std::string& value, std::string& error) {
    if (value != "on" && value != "off") {
        error = "--interpolation needs on or off, not \"" + value + "\"";
        return false;
    }
    // The check above leaves only "on" and "off", so whatever is not "on" means off.
    o.isInterpolated = value == "on";
    return true;
}

// A flag takes no argument: parse() hands it an empty value, and it cannot fail.
bool readDemo(HostOptions& o, const std::string&, std::string&) {
    o.isDemo = true;
    return true;
}

// The order here is the order of the help text and of the documented rows. Names must stay unique,
// since the lookup in parse() keeps the last match.
const Option OPTIONS[] = {
    {"--save", "DIR", false, "folder of the save data and the cookie file", nullptr,
     &HostOptions::saveDirectory, nullptr, nullptr},
    {"--server", "URL", false, "base address of the game server", nullptr, nullptr, readServer, nullptr},
    {"--ca", "FILE", false, "certificate authority the game trusts for the server", nullptr,
     &HostOptions::caFile, nullptr, nullptr},
    {"--resources", "DIR", false, "the game package", "the build's Resources",
     &HostOptions::resourceDirectory, nullptr, nullptr},
    {"--timeout", "SECONDS", false, "limit on one exchange with the server", nullptr, nullptr, readTimeout,
     clientTimeout},
    {"--seed", "N", false, "seed the game's random engine (tests only)", "random", nullptr, readSeed,
     nullptr},
    {"--window", "WxH", false, "the screen's size in pixels", "1280x720 on the desktop, 1704x960 headless",
     nullptr, readWindow, nullptr},
    {"--script", "FILE", true, "run an acceptance script while the game is shown", nullptr,
     &HostOptions::scriptFile, nullptr, nullptr},
    {"--replay", "FILE", true,
     "play a recorded run (brindlemoor-server-admin replay) in real time, then print its numbers", nullptr,
     &HostOptions::replayFile, nullptr, nullptr},
    {"--screenshot", "FILE", true, "draw offscreen, write a PNG and exit", nullptr,
     &HostOptions::screenshotFile, nullptr, nullptr},
    {"--renderer", "gl/software", true, "draw through OpenGL, or in software (also without a GL context)",
     "gl", nullptr, readRenderer, nullptr},
    {"--interpolation", "on/off", false, "draw motion between steps at the display's rate", "on", nullptr,
     readInterpolation, nullptr},
    {"--frames", "N", true, "frames to run before the screenshot", "1", nullptr, readFrames, nullptr},
    {"--demo", "", false, "run the engine demo scene instead of the game", "off", nullptr, readDemo, nullptr},
};

std::string syntaxOf(const Option& option) {
    return *option.placeholder ? std::string(option.name) + " " + option.placeholder
                               : std::string(option.name);
}

// The default as a value, or the note; empty when there is none.
std::string defaultOf(const Option& option) {
    // The note wins over the other sources, so a field whose 0 or empty text has a special meaning
    // is described in words.
    if (option.defaultNote) return option.defaultNote;
    if (option.computedDefault) return option.computedDefault();
    // Reads a fresh HostOptions, so the result is the field's initial value ("save" for --save)
    // and not what was parsed. Rows with a reader but no note or function, such as --server, give
    // an empty string.
    return option.text ? HostOptions().*option.text : std::string();
}

}  // namespace

// Reads from index 1, as argv[0] is the program. A repeated option overwrites the earlier value.
// Parsing stops at the first error and leaves the fields set by earlier arguments as they are.
bool HostOptions::parse(int argc, char** argv, bool isDesktop, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            isHelp = true;
            continue;
        }
        if (arg == "--version") {
            isVersion = true;
            continue;
        }
        const Option* found = nullptr;
        for (const Option& option : OPTIONS) {
            // A desktop-only option is not matched on the headless host, so it ends as an unknown
            // option there.
            if (arg == option.name && (isDesktop || !option.isDesktopOnly)) found = &option;
        }
        if (!found) {
            // The headless host takes its script as a bare word. Only the first one fits: with
            // scriptFile filled, a second falls through to the error.
            if (!isDesktop && !arg.empty() && arg[0] != '-' && scriptFile.empty()) {
                scriptFile = arg;
                continue;
            }
            error = "unknown option \"" + arg + "\"";
            return false;
        }
        std::string value;
        if (*found->placeholder) {
            if (i + 1 >= argc) {
                error = "option " + arg + " needs a value";
                return false;
            }
            // Advancing i here keeps the loop from reading the value as an option of its own, even
            // when it starts with a dash.
            value = argv[++i];
        }
        if (!found->read) {
            this->*found->text = value;
        } else if (!found->read(*this, value, error)) {
            return false;
        }
    }
    // Checked after the loop because the script, --help and --version may come in any order.
    if (!isDesktop && !isHelp && !isVersion && scriptFile.empty()) {
        error = "no script file given";
        return false;
    }
    // The field starts at 0, so this is what makes the documented default of 1 frame true.
    if (isDesktop && !screenshotFile.empty() && frames <= 0) frames = 1;
    return true;
}

std::string HostOptions::usage(const char* program, bool isDesktop) {
    std::vector<std::pair<std::string, std::string>> lines;
    for (const Option& option : OPTIONS) {
        if (option.isDesktopOnly && !isDesktop) continue;
        const std::string value = defaultOf(option);
        lines.emplace_back(syntaxOf(option),
                           std::string(option.help) + " (default: " + (value.empty() ? "none" : value) + ")");
    }
    lines.emplace_back("--version", "the version and the build's commit");
    lines.emplace_back("--help", "this text");
    // The widest syntax sets the column and every line is padded to it plus two spaces. With
    // "--interpolation on/off" at 22 characters, "--help" gets 18 spaces.
    size_t width = 0;
    for (const auto& line : lines) width = std::max(width, line.first.size());
    std::string text =
        std::string("usage: ") + program + (isDesktop ? " [options]\n" : " [options] SCRIPT\n");
    for (const auto& line : lines)
        text += "  " + line.first + std::string(width + 2 - line.first.size(), ' ') + line.second + "\n";
    return text;
}

// Lists the rows of both hosts, naming the host in the third cell instead of filtering as usage()
// does.
std::string HostOptions::documentedRows() {
    std::string rows;
    for (const Option& option : OPTIONS) {
        std::string value = defaultOf(option);
        // A field's own value is quoted as on a command line; the others are words.
        if (!value.empty() && !option.defaultNote && !option.computedDefault) value = "`" + value + "`";
        rows += "| `" + syntaxOf(option) + "` | " + (value.empty() ? "—" : value) + " | " +
                (option.isDesktopOnly ? "desktop" : "both") + " |\n";
    }
    return rows + "| `--version` |  | both |\n| `--help` |  | both |\n";
}

std::string HostOptions::versionLine(const char* program) {
    // Neighbouring string literals are joined at compile time, so both macros must expand to
    // string literals.
    return std::string(program) + " " BRINDLEMOOR_VERSION " (commit " BRINDLEMOOR_COMMIT ")\n";
}

}  // namespace Hosts
