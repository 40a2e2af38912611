/*
 * Turns the command line into a Config. The caller starts from defaultConfig(), which takes two
 * values from the build, and parse() overwrites the fields that options name, from left to right,
 * so a repeated option keeps its last value. The outcome tells the caller to run, to show usage()
 * or to report the error text. Numbers are range checked here, while paths and addresses are
 * stored as given.
 */
#include "Server/Options.h"

#include <cerrno>
#include <cstdlib>

#ifndef BRINDLEMOOR_APP_CODE
#error "BRINDLEMOOR_APP_CODE comes from the build"
#endif
#ifndef BRINDLEMOOR_SERVER_NG_WORDS
#error "BRINDLEMOOR_SERVER_NG_WORDS comes from the build"
#endif

namespace Server {

namespace {

// Accepts a decimal number only if the whole text is used and it lies within low and high, both
// included. On failure out keeps its old value.
bool readNumber(const std::string& text, long long low, long long high, long long& out) {
    // strtoll reads an empty text as 0 with nothing left over, which would pass as a valid port 0.
    if (text.empty()) {
        return false;
    }
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number. The end check turns away "80x", where parsing stops at the
    // x.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

}  // namespace

// Fields not set here stay as Config constructs them.
Config Options::defaultConfig() {
    Config config;
    config.appCode = BRINDLEMOOR_APP_CODE;
    config.ngWordsPath = BRINDLEMOOR_SERVER_NG_WORDS;
    return config;
}

std::string Options::usage() {
    // The defaults and limits in this text are plain words tied to no constant, so a changed
    // default has to be changed here as well.
    return "usage: brindlemoor-server [options]\n"
           "  --host ADDR            address to listen on (default 127.0.0.1)\n"
           "  --port N               port (default 8443; 0 picks a free one)\n"
           "  --db FILE              SQLite database (default brindlemoor-server.db)\n"
           "  --cert FILE            certificate chain in PEM (HTTPS)\n"
           "  --key FILE             private key in PEM (HTTPS)\n"
           "  --http                 plain HTTP instead of HTTPS, loopback only\n"
           "  --ng-words FILE        banned words, one per line\n"
           "  --app-code UUID        application code the game sends\n"
           "  --session-seconds N    lifetime of a login session (default 3600)\n"
           "  --files DIR            folder served by api/applications/getdata\n"
           "  --threads N            worker threads, one per open connection (default 64)\n"
           "  --verbose              one line per request on stderr (no parameters)\n"
           "  --trust-pushes         take ranking pushes without the plausibility rules (tests)\n"
           "  --time-scale N         push rules count N s per second of the clock (tests, default 1)\n"
           "  --help                 this text\n";
}

// Writes into config as it goes: after FAILED, the options before the bad one have already been
// applied. HELP returns at once and leaves the rest of the line unread.
Options::Outcome Options::parse(int argc, const char* const argv[], Config& config, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            return Outcome::HELP;
        }
        // The options without a value come before the check for a following argument, so that they
        // also work in last place.
        if (option == "--http") {
            config.isHttp = true;
            continue;
        }
        if (option == "--verbose") {
            config.isVerbose = true;
            continue;
        }
        if (option == "--trust-pushes") {
            config.isTrustingPushes = true;
            continue;
        }
        // This list only picks the message for an option in last place. A new option with a value
        // needs an entry here as well as a branch below, or it is called unknown when its value is
        // left out.
        if (i + 1 >= argc) {
            error = option == "--host" || option == "--port" || option == "--db" || option == "--cert" ||
                            option == "--key" || option == "--ng-words" || option == "--app-code" ||
                            option == "--session-seconds" || option == "--files" || option == "--threads" ||
                            option == "--time-scale"
                        ? option + " needs a value"
                        : "unknown option " + option;
            return Outcome::FAILED;
        }
        // Whatever follows is taken as the value, even if it starts with dashes: "--port --help"
        // fails as a bad port and shows no help.
        std::string value = argv[++i];
        long long number = 0;
        if (option == "--host") {
            config.host = value;
        } else if (option == "--port") {
            // 0 is let through because HttpServer::start() then binds to a free port.
            if (!readNumber(value, 0, 65535, number)) {
                error = "--port takes 0 to 65535";
                return Outcome::FAILED;
            }
            config.port = static_cast<int>(number);
        } else if (option == "--db") {
            config.dbPath = value;
        } else if (option == "--cert") {
            // Whether both halves of the pair were given is not checked here; HttpServer::start()
            // reports that, since --http needs neither.
            config.certPath = value;
        } else if (option == "--key") {
            config.keyPath = value;
        } else if (option == "--ng-words") {
            config.ngWordsPath = value;
        } else if (option == "--app-code") {
            config.appCode = value;
        } else if (option == "--session-seconds") {
            // The upper limit is 365 days: 365 * 24 * 3600 = 31536000, the number in the message.
            if (!readNumber(value, 1, 365LL * 24 * 3600, number)) {
                error = "--session-seconds takes 1 to 31536000";
                return Outcome::FAILED;
            }
            config.sessionSeconds = number;
        } else if (option == "--files") {
            config.filesDir = value;
        } else if (option == "--threads") {
            if (!readNumber(value, 1, 1024, number)) {
                error = "--threads takes 1 to 1024";
                return Outcome::FAILED;
            }
            config.threads = static_cast<int>(number);
        } else if (option == "--time-scale") {
            if (!readNumber(value, 1, 1000000, number)) {
                error = "--time-scale takes 1 to 1000000";
                return Outcome::FAILED;
            }
            config.timeScale = number;
        } else {
            // An unknown option with something after it ends up here; one in last place was
            // answered above with the same words.
            error = "unknown option " + option;
            return Outcome::FAILED;
        }
    }
    return Outcome::RUN;
}

}  // namespace Server
