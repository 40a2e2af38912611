/*
 * Turns the command line into a Config. A single table ties each option to its Config member, its
 * range or check and its help text, and both parsing and the usage text are made from it. Defaults
 * that depend on the build or the installed tree are found through the running program's own
 * location and form the Config to start from. The replay program is looked up only after parsing,
 * once it is known whether replays are required.
 */
#include "Server/App/Options.h"

#include <sys/stat.h>
#include <unistd.h>

#include "Server/Cli/OptionTable.h"

#ifndef BRINDLEMOOR_APP_CODE
#error "BRINDLEMOOR_APP_CODE comes from the build"
#endif
#if !defined(BRINDLEMOOR_SERVER_NG_WORDS) || !defined(BRINDLEMOOR_SERVER_DATA_FROM_BIN)
#error "BRINDLEMOOR_SERVER_NG_WORDS and BRINDLEMOOR_SERVER_DATA_FROM_BIN come from the build"
#endif

namespace Server {

namespace {

using Row = Cli::Option<Config>;

// Checked while the options are read, so a wrong folder is reported with its option before
// anything opens. stat follows links, so a link to a regular index.html passes.
bool isWebFolder(const std::string& value, std::string& error) {
    struct stat st;
    if (::stat((value + "/index.html").c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "--web needs a folder holding index.html (scripts/build-web.sh DIR builds one): " + value;
        return false;
    }
    return true;
}

// The parsed format is thrown away: Config keeps the text, and Application::start reads it again
// through the same Log::readFormat, so both accept the same words.
bool isLogFormat(const std::string& value, std::string& error) {
    Log::Format format;
    if (!Log::readFormat(value, format)) {
        error = "--log-format takes text or json, not \"" + value + "\"";
        return false;
    }
    return true;
}

// Works like isLogFormat. The message spells the levels out by hand, so a level added to Log has
// to be added here too.
bool isLogLevel(const std::string& value, std::string& error) {
    Log::Level level;
    if (!Log::readLevel(value, level)) {
        error = "--log-level takes debug, info, notice, warn or error, not \"" + value + "\"";
        return false;
    }
    return true;
}

// False for a folder and for whatever stat cannot reach, so callers need no separate test for a
// missing path.
bool isFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The folder holding the running program, with its slash; empty when unknown.
std::string binFolder() {
    char exe[4096];
    // readlink writes no terminating zero and returns the number of bytes, which is why the string
    // below is built from that length. Where /proc is not available it returns -1, and the folder
    // counts as unknown.
    ssize_t length = ::readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (length <= 0) {
        return "";
    }
    std::string bin(exe, static_cast<size_t>(length));
    // Adding 1 keeps the slash: "/opt/bin/server" gives "/opt/bin/". Without any slash, npos + 1
    // wraps to 0 and the result is empty.
    return bin.substr(0, bin.rfind('/') + 1);
}

// What the installed tree holds beside the program (bin/../share/brindlemoor),
// found from the program's own path so that a moved tree still finds it.
std::string installedData(const std::string& name) {
    // The folder already ends in a slash, so the build's relative path follows it directly. An
    // unknown folder gives an empty string, not a path relative to the working directory; callers
    // test for that.
    const std::string bin = binFolder();
    return bin.empty() ? "" : bin + BRINDLEMOOR_SERVER_DATA_FROM_BIN + "/" + name;
}

// The installed list, else the source tree's, for a server run from its build folder.
std::string defaultNgWords() {
    std::string installed = installedData("ng_words.txt");
    // The source tree's path is returned without a look at the disk. If that file is missing too,
    // it is the loading of the words in Application::start that meets it.
    return !installed.empty() && isFile(installed) ? installed : BRINDLEMOOR_SERVER_NG_WORDS;
}

bool isFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Older builds an operator keeps in the installed tree; none otherwise.
std::string defaultReplayPackages() {
    std::string installed = installedData("replay-packages");
    return !installed.empty() && isFolder(installed) ? installed : "";
}

// The replay program installed beside the server. It is started only for a
// server that requires replays, so the default applies to those alone.
std::string installedReplayProgram() {
    // With an unknown folder the name would stand alone and be searched for in the working
    // directory, so an empty folder is ruled out first. The file must also be executable, since a
    // plain file of that name could not be started.
    const std::string bin = binFolder();
    const std::string program = bin + "brindlemoor-replay";
    return !bin.empty() && isFile(program) && ::access(program.c_str(), X_OK) == 0 ? program : "";
}

}  // namespace

// A row gives the option, the placeholder for its value, the Config member it sets, the limits of
// a number and the help text. Two optional parts may follow: a default put in words, for values
// such as the thread count that depend on the machine, and a check on the value. Rows with a check
// but no such wording pass nullptr to reach the last place.
const Cli::OptionTable<Config>& Options::table() {
    // Built on the first call and then shared by parse and usage. The larger limits are written as
    // products with LL to stay in 64 bits: --session-seconds ends at 365 * 24 * 3600 = 31536000,
    // --body-limit at 1 << 30 = 1073741824 bytes.
    static const Cli::OptionTable<Config> TABLE({
        Row::text("--host", "ADDR", &Config::host, "address to listen on"),
        Row::number("--port", "N", &Config::port, 0, 65535, "port; 0 picks a free one"),
        Row::text("--db", "FILE", &Config::dbPath, "SQLite database, created when missing"),
        Row::text("--postgres", "CONNINFO", &Config::postgres,
                  "keep everything in PostgreSQL (a libpq connection string)"),
        Row::text("--redis", "HOST:PORT", &Config::redis,
                  "keep the rankings in Redis, shared by every instance (with --postgres)"),
        Row::list("--redis-replica", "HOST:PORT", &Config::redisReplicas,
                  "read ranking pages and ranks from this replica of --redis (repeatable)"),
        Row::number("--page-cache-ms", "N", &Config::pageCacheMs, 0, 60000,
                    "answer a ranking page again from memory for this long (with --redis)"),
        Row::flag("--page-cache-until-change", &Config::isPageCacheUntilChange,
                  "answer a ranking page again from memory until Redis tells of a change to its ranking "
                  "(keyspace notices, turned on by the server; with --redis)"),
        Row::number("--store-connections", "N", &Config::storeConnections, 1, 1024,
                    "connections to PostgreSQL and to Redis"),
        Row::text("--cert", "FILE", &Config::certPath, "certificate chain in PEM (HTTPS)"),
        Row::text("--key", "FILE", &Config::keyPath, "private key in PEM (HTTPS)"),
        Row::flag("--http", &Config::isHttp, "plain HTTP instead of HTTPS, loopback only"),
        Row::text(
            "--ng-words", "FILE", &Config::ngWordsPath, "banned words, one per line",
            "`share/brindlemoor/ng_words.txt` of the installed tree, else `Server/Text/ng_words.txt` of "
            "the source tree"),
        Row::text("--app-code", "UUID", &Config::appCode, "application code the game sends",
                  "the build setting `BRINDLEMOOR_APP_CODE`"),
        Row::number("--session-seconds", "N", &Config::sessionSeconds, 1, 365LL * 24 * 3600,
                    "lifetime of a login session"),
        Row::number("--signups-per-address", "N", &Config::signupsPerAddress, 1, 1000000,
                    "sign-ups an hour from one client address (429 beyond)"),
        Row::number("--logins-per-address", "N", &Config::loginsPerAddress, 1, 1000000,
                    "logins an hour from one client address (429 beyond)"),
        Row::number("--logins-per-account", "N", &Config::loginsPerAccount, 1, 1000000,
                    "logins an hour to one account (429 beyond)"),
        Row::number("--sessions-per-account", "N", &Config::sessionsPerAccount, 1, 1000000,
                    "live sessions of one account at most; a new one ends the oldest"),
        Row::text("--files", "DIR", &Config::filesDir, "folder served by api/applications/getdata"),
        Row::text("--web", "DIR", &Config::webDir,
                  "the built web page (scripts/build-web.sh DIR) served at /", nullptr, isWebFolder),
        Row::number("--threads", "N", &Config::threads, 1, 1024,
                    "event-loop threads serving every connection", "the cores"),
        Row::number("--workers", "N", &Config::workers, 1, 4096,
                    "threads for requests that wait on PostgreSQL, Redis or files"),
        Row::number("--max-connections", "N", &Config::maxConnections, 1, 1000000,
                    "open connections at most; more are closed at once"),
        Row::number("--connections-per-address", "N", &Config::connectionsPerAddress, 1, 1000000,
                    "open connections of one client address at most; more are closed at once"),
        Row::text("--balancers", "ADDR,...", &Config::balancers,
                  "load balancers' addresses: no share limit, and a PROXY protocol line names the client",
                  "none"),
        Row::number("--first-request-seconds", "N", &Config::firstRequestSeconds, 1, 3600,
                    "a new connection must send its first request whole within this"),
        Row::number("--idle-seconds", "N", &Config::idleSeconds, 1, 86400,
                    "close a kept-alive connection idle this long"),
        Row::number("--request-seconds", "N", &Config::requestSeconds, 1, 3600,
                    "a request must arrive whole within this, and its answer not stall longer"),
        Row::number("--header-limit", "BYTES", &Config::headerLimitBytes, 1024, 1024 * 1024,
                    "request line and headers at most (414/431 beyond)"),
        Row::number("--body-limit", "BYTES", &Config::bodyLimitBytes, 1024, 1LL << 30,
                    "request body at most, chunked or not (413 beyond)"),
        Row::text("--log-format", "FORMAT", &Config::logFormat, "log lines as logfmt or as JSON", nullptr,
                  isLogFormat),
        Row::text("--log-level", "LEVEL", &Config::logLevel,
                  "least level logged: debug, info (a line per request), notice, warn, error", nullptr,
                  isLogLevel),
        Row::flag("--verbose", &Config::isVerbose, "the same as --log-level info"),
        Row::flag("--trust-pushes", &Config::isTrustingPushes,
                  "take ranking pushes without the plausibility rules (tests)"),
        Row::number("--time-scale", "N", &Config::timeScale, 1, 1000000,
                    "push rules count N s per second of the clock (tests)"),
        Row::text("--replays", "PROGRAM", &Config::replayProgram,
                  "brindlemoor-replay of the served build, which plays pushed runs again",
                  "with `--require-replays`, `brindlemoor-replay` beside the installed server"),
        Row::number("--replay-workers", "N", &Config::replayWorkers, 1, 1024,
                    "replay processes playing at once"),
        Row::number("--replay-milliseconds", "N", &Config::replayMilliseconds, 10, 600000,
                    "a replay must be played within this, or its worker is replaced"),
        Row::number("--replay-memory-mb", "N", &Config::replayMemoryMb, 64, 65536,
                    "address space of a replay process"),
        Row::text("--replay-packages", "DIR", &Config::replayPackages,
                  "older builds: DIR/VERSION/brindlemoor-replay and DIR/VERSION/Resources",
                  "`share/brindlemoor/replay-packages` of the installed tree, when there"),
        Row::flag("--require-replays", &Config::isRequiringReplays,
                  "take a ranking push only when its replay plays to exactly its numbers"),
    });
    return TABLE;
}

// The values to start from before parsing; whatever is not set here keeps the default of its
// Config member. The replay program is left out because Application::start launches the replay
// pool whenever a program is set, so a default here would start one on servers that never asked
// for it. The installed tree is looked up anew on each call.
Config Options::defaultConfig() {
    Config config;
    config.appCode = BRINDLEMOOR_APP_CODE;
    config.ngWordsPath = defaultNgWords();
    config.replayPackages = defaultReplayPackages();
    return config;
}

// The help is given the defaults as found on this machine, so it can show the paths this
// installation would use.
std::string Options::usage() {
    return "usage: brindlemoor-server [options]\n" + table().help(defaultConfig());
}

// Options are written into the caller's config, which should come from defaultConfig so that
// whatever the command line leaves out has its value.
Options::Outcome Options::parse(int argc, const char* const argv[], Config& config, std::string& error) {
    const Outcome outcome = table().parse(argc, argv, config, error);
    // Done after the whole line is read, so the order of --require-replays and --replays does not
    // matter and a program named by hand wins. Any outcome but RUN starts no server and skips the
    // search. If nothing is installed the path stays empty, and Application::start reports it.
    if (outcome == Outcome::RUN && config.isRequiringReplays && config.replayProgram.empty()) {
        config.replayProgram = installedReplayProgram();
    }
    return outcome;
}

}  // namespace Server
