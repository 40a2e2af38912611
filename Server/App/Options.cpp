#include "Server/App/Options.h"

#include <sys/stat.h>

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

bool readNumber(const std::string& text, long long low, long long high, long long& out) {
    if (text.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

struct NumberOption {
    const char* name;
    long long low;
    long long high;
    void (*set)(Config& config, long long value);
};

const NumberOption NUMBER_OPTIONS[] = {
    {"--port", 0, 65535, [](Config& c, long long v) { c.port = static_cast<int>(v); }},
    {"--session-seconds", 1, 365LL * 24 * 3600, [](Config& c, long long v) { c.sessionSeconds = v; }},
    {"--threads", 1, 1024, [](Config& c, long long v) { c.threads = static_cast<int>(v); }},
    {"--workers", 1, 4096, [](Config& c, long long v) { c.workers = static_cast<int>(v); }},
    {"--max-connections", 1, 1000000, [](Config& c, long long v) { c.maxConnections = static_cast<int>(v); }},
    {"--idle-seconds", 1, 86400, [](Config& c, long long v) { c.idleSeconds = static_cast<int>(v); }},
    {"--request-seconds", 1, 3600, [](Config& c, long long v) { c.requestSeconds = static_cast<int>(v); }},
    {"--header-limit", 1024, 1024 * 1024, [](Config& c, long long v) { c.headerLimitBytes = v; }},
    {"--body-limit", 1024, 1LL << 30, [](Config& c, long long v) { c.bodyLimitBytes = v; }},
    {"--time-scale", 1, 1000000, [](Config& c, long long v) { c.timeScale = v; }},
    {"--store-connections", 1, 1024,
     [](Config& c, long long v) { c.storeConnections = static_cast<int>(v); }},
};

}  // namespace

Config Options::defaultConfig() {
    Config config;
    config.appCode = BRINDLEMOOR_APP_CODE;
    config.ngWordsPath = BRINDLEMOOR_SERVER_NG_WORDS;
    return config;
}

std::string Options::usage() {
    return "usage: brindlemoor-server [options]\n"
           "  --host ADDR            address to listen on (default 127.0.0.1)\n"
           "  --port N               port (default 8443; 0 picks a free one)\n"
           "  --db FILE              SQLite database (default brindlemoor-server.db)\n"
           "  --postgres CONNINFO    keep everything in PostgreSQL (a libpq connection string)\n"
           "  --store-connections N  connections to PostgreSQL and to Redis (default 16)\n"
           "  --redis HOST:PORT      keep the rankings in Redis, shared by every instance (with --postgres)\n"
           "  --cert FILE            certificate chain in PEM (HTTPS)\n"
           "  --key FILE             private key in PEM (HTTPS)\n"
           "  --http                 plain HTTP instead of HTTPS, loopback only\n"
           "  --ng-words FILE        banned words, one per line\n"
           "  --app-code UUID        application code the game sends\n"
           "  --session-seconds N    lifetime of a login session (default 3600)\n"
           "  --files DIR            folder served by api/applications/getdata\n"
           "  --web DIR              the built web page (scripts/build-web.sh DIR) served at /\n"
           "  --threads N            event-loop threads serving every connection (default: the cores)\n"
           "  --workers N            threads for requests that wait on PostgreSQL, Redis or files (default "
           "64)\n"
           "  --max-connections N    open connections at most; more are closed at once (default 10000)\n"
           "  --idle-seconds N       close a kept-alive connection idle this long (default 60)\n"
           "  --request-seconds N    a request must arrive whole, and its answer go, within this (default "
           "10)\n"
           "  --header-limit BYTES   request line and headers at most (default 16384; 414/431 beyond)\n"
           "  --body-limit BYTES     request body at most, chunked or not (default 65536; 413 beyond)\n"
           "  --verbose              one line per request on stderr (no parameters)\n"
           "  --trust-pushes         take ranking pushes without the plausibility rules (tests)\n"
           "  --time-scale N         push rules count N s per second of the clock (tests, default 1)\n"
           "  --help                 this text\n";
}

Options::Outcome Options::parse(int argc, const char* const argv[], Config& config, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            return Outcome::HELP;
        }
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
        const NumberOption* numberOption = nullptr;
        for (const NumberOption& candidate : NUMBER_OPTIONS) {
            if (option == candidate.name) {
                numberOption = &candidate;
            }
        }
        if (i + 1 >= argc) {
            error = numberOption || option == "--host" || option == "--db" || option == "--cert" ||
                            option == "--postgres" || option == "--redis" || option == "--key" ||
                            option == "--ng-words" || option == "--app-code" || option == "--files" ||
                            option == "--web"
                        ? option + " needs a value"
                        : "unknown option " + option;
            return Outcome::FAILED;
        }
        std::string value = argv[++i];
        long long number = 0;
        if (numberOption) {
            if (!readNumber(value, numberOption->low, numberOption->high, number)) {
                error = option + " takes " + std::to_string(numberOption->low) + " to " +
                        std::to_string(numberOption->high);
                return Outcome::FAILED;
            }
            numberOption->set(config, number);
        } else if (option == "--host") {
            config.host = value;
        } else if (option == "--db") {
            config.dbPath = value;
        } else if (option == "--postgres") {
            config.postgres = value;
        } else if (option == "--redis") {
            config.redis = value;
        } else if (option == "--cert") {
            config.certPath = value;
        } else if (option == "--key") {
            config.keyPath = value;
        } else if (option == "--ng-words") {
            config.ngWordsPath = value;
        } else if (option == "--app-code") {
            config.appCode = value;
        } else if (option == "--files") {
            config.filesDir = value;
        } else if (option == "--web") {
            struct stat st;
            if (::stat((value + "/index.html").c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
                error =
                    "--web needs a folder holding index.html (scripts/build-web.sh DIR builds one): " + value;
                return Outcome::FAILED;
            }
            config.webDir = value;
        } else {
            error = "unknown option " + option;
            return Outcome::FAILED;
        }
    }
    return Outcome::RUN;
}

}  // namespace Server
