/*
 * Runs one operator command against the store and turns its outcome into text and an exit status.
 * Admin::run parses the options, looks the command word up in COMMANDS and lets the row's read
 * function fill a Request from the remaining words; only then does it open the store and, if
 * asked, Redis. A Session holding those connections and the two output streams then runs the row's
 * method. The usage text and the documented command list come from the same table, so a row added
 * there shows up in both.
 */
#include "Server/Tools/Admin.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

#include "Server/Api/Api.h"
#include "Server/Base/BuildInfo.h"
#include "Server/Cli/OptionTable.h"
#include "Server/Rankings/InProcessRankings.h"
#include "Server/Rankings/RedisRankings.h"
#include "Server/Storage/OpenStore.h"
#include "Server/Storage/StoreConfig.h"

namespace Server {

using Storage::Status;

namespace {

// Types count from 1, so each lookup uses type - 1: score is 1, distance 2 and kills 3. The order
// has to stay in step with the store's numbers.
const char* const TYPE_NAMES[Storage::RANKING_TYPE_COUNT] = {"score", "distance", "kills"};
const long long LIST_MAX = 1000;

// Takes a decimal number from 1 to LIST_MAX and leaves out untouched when it refuses. strtoll
// stops at the first character that is no digit, so 12x leaves end on the x and fails. errno is
// cleared first because strtoll sets it on overflow but does not reset it on success.
bool readCount(const std::string& text, long long& out) {
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || errno != 0 || *end != '\0' || value < 1 || value > LIST_MAX) {
        return false;
    }
    out = value;
    return true;
}

// A ranking type by its wire number or its name.
int readType(const std::string& text) {
    for (int type = 1; type <= Storage::RANKING_TYPE_COUNT; ++type) {
        if (text == std::to_string(type) || text == TYPE_NAMES[type - 1]) {
            return type;
        }
    }
    // No type has the number 0, so the readers take it to mean that the word matched nothing.
    return 0;
}

// Leaves the line open, so that a caller can add the run id before ending it.
void writeRun(std::ostream& out, const Storage::Run& run) {
    out << "score " << run.score1 << "\tdistance " << run.score2 << "\tkills " << run.score3 << "\tcombo "
        << run.score4 << "\thero " << run.score5 << "\tat " << Api::formatTime(run.modified, '-');
}

// What a command's words say.
struct Request {
    // 0 is no ranking. A command that takes no type leaves it so and must not index TYPE_NAMES
    // with it.
    int type = 0;
    long long count = 0;
    std::string name;
};

// Runs the commands on connections that it does not own: the store, the streams and the shared
// rankings must outlive it. mpShared is null unless --redis was given, so a method has to test it
// before use. The command methods return the exit status of the process.
class Session {
public:
    Session(Storage::Store& store, RedisRankings* pShared, std::ostream& out, std::ostream& err)
        : mStore(store), mpShared(pShared), mOut(out), mErr(err) {}

    // Builds the board in this process from the store, also when a Redis was given, and prints its
    // first page. The header shows the count asked for beside the size of the ranking, so a short
    // ranking may give fewer lines than the first number says.
    int top(const Request& request) {
        const int type = request.type;
        const long long count = request.count;
        InProcessRankings board(mStore);
        std::vector<InProcessRankings::Entry> entries;
        std::string error;
        // The || stops at a failed rebuild, so no page is read from a board that was not built.
        if (!board.rebuild(error) || board.getPage(type, 0, count, entries) != Status::OK) {
            mErr << "brindlemoor-server-admin: cannot read the ranking: " << error << "\n";
            return 1;
        }
        mOut << "top " << count << " by " << TYPE_NAMES[type - 1] << " of " << board.size(type) << "\n";
        for (const InProcessRankings::Entry& entry : entries) {
            mOut << entry.rank << "\t" << entry.ranked.name << "\t";
            writeRun(mOut, entry.ranked.run);
            mOut << "\trun " << entry.ranked.runId << "\n";
        }
        return 0;
    }

    // The board is built before the first line is written, so a failure there leaves the output
    // empty. The runs and refused pushes are read after the bests are printed; a failure then
    // leaves a partial report and status 1.
    int player(const Request& request) {
        const std::string& name = request.name;
        Storage::Account account;
        if (!find(name, account)) {
            return 1;
        }
        InProcessRankings board(mStore);
        std::string error;
        if (!board.rebuild(error)) {
            mErr << "brindlemoor-server-admin: cannot read the rankings: " << error << "\n";
            return 1;
        }
        mOut << "player " << account.name << "\tnumber " << account.gamerNumber << "\t"
             << (account.isBanned ? "banned" : "not banned") << "\n";
        for (int type = 1; type <= Storage::RANKING_TYPE_COUNT; ++type) {
            InProcessRankings::Entry entry;
            // A player can be in one ranking and not in another. NOT_FOUND prints none, another
            // failure prints its own note, and in both cases the report goes on with the next
            // type.
            Status status = board.getOwn(type, account.id, entry);
            mOut << "best " << TYPE_NAMES[type - 1] << ":\t";
            if (status == Status::OK) {
                mOut << "rank " << entry.rank << "\t";
                writeRun(mOut, entry.ranked.run);
                mOut << "\trun " << entry.ranked.runId << "\n";
            } else {
                mOut << (status == Status::NOT_FOUND ? "none" : "cannot be read") << "\n";
            }
        }
        // LIST_MAX limits both lists, so the sizes printed below count the lines that follow and
        // not all that the store holds: of 1500 runs, 1000 are listed.
        std::vector<Storage::RankedRun> runs;
        std::vector<Storage::RefusedPush> refused;
        if (mStore.getRuns(account.id, LIST_MAX, runs) != Status::OK ||
            mStore.getRefusedPushes(account.id, LIST_MAX, refused) != Status::OK) {
            mErr << "brindlemoor-server-admin: cannot read the runs of " << name << "\n";
            return 1;
        }
        mOut << "runs, newest first: " << runs.size() << "\n";
        for (const Storage::RankedRun& ranked : runs) {
            mOut << "run " << ranked.runId << "\t";
            writeRun(mOut, ranked.run);
            mOut << "\n";
        }
        mOut << "refused pushes, newest first: " << refused.size() << "\n";
        for (const Storage::RefusedPush& push : refused) {
            writeRefused(push);
        }
        return 0;
    }

    // One line, the replay's wire text, as brindlemoor --replay reads it.
    int replay(const Request& request) {
        Storage::Account account;
        if (!find(request.name, account)) {
            return 1;
        }
        Storage::Best best;
        std::string text;
        // Two lookups in a row, since the best gives only the run id under which the replay is
        // stored. If both succeed and the text is still empty, the message ends with the words
        // about a replay.
        Status status = mStore.getBest(request.type, account.id, best);
        if (status == Status::OK) {
            status = mStore.getReplay(best.runId, text);
        }
        if (status != Status::OK || text.empty()) {
            mErr << "brindlemoor-server-admin: " << request.name << " has no best "
                 << TYPE_NAMES[request.type - 1] << (status == Status::OK ? " with a replay" : "") << "\n";
            return 1;
        }
        mOut << text << "\n";
        return 0;
    }

    // Changes the store first and turns to the shared rankings only after that has worked, so a
    // failed removal leaves them as they were. The number printed is the one the store reports.
    int removeRuns(const Request& request) {
        const std::string& name = request.name;
        Storage::Account account;
        if (!find(name, account)) {
            return 1;
        }
        int64_t removed = 0;
        if (mStore.removeRuns(account.id, removed) != Status::OK) {
            mErr << "brindlemoor-server-admin: cannot remove the runs of " << name << "\n";
            return 1;
        }
        // The servers would take them out within a second; the tool does it at once.
        if (mpShared) {
            mpShared->applyRemovals();
        }
        mOut << "removed " << removed << " runs of " << account.name << "; he is in no ranking now\n";
        return 0;
    }

    // Builds nothing itself: it marks the shared ranking stale and leaves the work to the servers.
    // mpShared is tested before markStale is called through it, and again in the message, which
    // names --redis only when that is what was lacking.
    int rebuild(const Request& request) {
        const int type = request.type;
        if (!mpShared || !mpShared->markStale(type)) {
            mErr << "brindlemoor-server-admin: cannot mark ranking " << TYPE_NAMES[type - 1] << " stale"
                 << (mpShared ? "" : ": rebuild needs --redis") << "\n";
            return 1;
        }
        mOut << "ranking " << TYPE_NAMES[type - 1]
             << " marked stale; the servers rebuild it from the store\n";
        return 0;
    }

    int ban(const Request& request) {
        const std::string& name = request.name;
        Storage::Account account;
        if (!find(name, account)) {
            return 1;
        }
        if (mStore.banAccount(account.id) != Status::OK) {
            mErr << "brindlemoor-server-admin: cannot ban " << name << "\n";
            return 1;
        }
        // Success reports the name as the store holds it, while the failures above quote it as it
        // was typed.
        mOut << "banned " << account.name
             << ": his pushes are refused from now on and the name stays taken\n";
        return 0;
    }

    int audit(const Request& request) {
        std::vector<Storage::RefusedPush> refused;
        // The account id 0 asks for the pushes of all players, where the player command passes the
        // id of one.
        if (mStore.getRefusedPushes(0, request.count, refused) != Status::OK) {
            mErr << "brindlemoor-server-admin: cannot read the refused pushes\n";
            return 1;
        }
        mOut << "refused pushes, newest first: " << refused.size() << "\n";
        for (const Storage::RefusedPush& push : refused) {
            writeRefused(push);
        }
        return 0;
    }

private:
    // Turns a name into an account for the commands that take one. It writes the complaint itself,
    // with an unknown name worded apart from a store that fails, so a caller only has to return 1.
    bool find(const std::string& name, Storage::Account& account) {
        Status status = mStore.findAccountByName(name, account);
        if (status == Status::OK) {
            return true;
        }
        mErr << "brindlemoor-server-admin: "
             << (status == Status::NOT_FOUND ? "no player is named " + name : "cannot read the players")
             << "\n";
        return false;
    }

    // Shared by player and audit. The name stands on each line because audit mixes the pushes of
    // different players.
    void writeRefused(const Storage::RefusedPush& push) {
        mOut << "refused " << push.id << "\t" << push.name << "\trule " << push.rule << "\t";
        writeRun(mOut, push.run);
        mOut << "\n";
    }

    Storage::Store& mStore;
    RedisRankings* mpShared;
    std::ostream& mOut;
    std::ostream& mErr;
};

// The words after a command: a ranking type, a name or a count, as the
// command's arguments say; false when they do not fit.
bool readTypeAndCount(const std::vector<std::string>& words, Request& request) {
    // Admin::run has checked the number of words against the command's row, so words[0] exists.
    // Without a second word the count keeps the default already in the request. rebuild uses this
    // reader too, but its row allows one word, so a count never gets this far.
    request.type = readType(words[0]);
    return request.type != 0 && (words.size() < 2 || readCount(words[1], request.count));
}

// An empty argument passes the check on the number of words, so it is refused here, before the
// store is opened.
bool readName(const std::vector<std::string>& words, Request& request) {
    request.name = words[0];
    return !request.name.empty();
}

bool readNameAndType(const std::vector<std::string>& words, Request& request) {
    request.name = words[0];
    // A missing type means 1, the score ranking. An unknown one gives 0 and fails the test below,
    // so a misspelt type is not taken for score.
    request.type = words.size() < 2 ? 1 : readType(words[1]);
    return !request.name.empty() && request.type != 0;
}

// With no word the request keeps the default from the row, which is 20 for audit.
bool readOptionalCount(const std::vector<std::string>& words, Request& request) {
    return words.empty() || readCount(words[0], request.count);
}

// One row of the command table. least and most limit the words after the command's name. read is a
// plain function that needs no store, so a bad command line is found before anything is opened;
// run is a member pointer, called on the Session once the store is there.
struct Command {
    const char* name;
    const char* arguments;
    size_t least;
    size_t most;
    // N when the command takes none.
    long long defaultCount;
    const char* help;
    bool (*read)(const std::vector<std::string>& words, Request& request);
    int (Session::*run)(const Request& request);
};

// The readers index words without looking at its size, so least must cover what a reader takes: 1
// for those that use words[0], and 0 only for audit, whose reader tests for an empty list first.
const Command COMMANDS[] = {
    {"top", "TYPE [N]", 1, 2, 10, "the first N of a ranking: score, distance or kills (or 1 to 3)",
     readTypeAndCount, &Session::top},
    {"player", "NAME", 1, 1, 0, "a player's bests with their ranks, his runs and his refused pushes",
     readName, &Session::player},
    {"replay", "NAME [TYPE]", 1, 2, 0,
     "the replay of the player's best run of a ranking (score by default), one line for brindlemoor --replay",
     readNameAndType, &Session::replay},
    {"remove-runs", "NAME", 1, 1, 0, "every run of the player leaves the store and every ranking", readName,
     &Session::removeRuns},
    {"rebuild", "TYPE", 1, 1, 0, "the servers build a Redis ranking again from the store (needs --redis)",
     readTypeAndCount, &Session::rebuild},
    {"ban", "NAME", 1, 1, 0, "his pushes are refused from now on; his name cannot be taken again", readName,
     &Session::ban},
    {"audit", "[N]", 0, 1, 20, "the last N refused pushes with the rule each broke", readOptionalCount,
     &Session::audit},
};

using Row = Cli::Option<StoreConfig>;

}  // namespace

// Built on the first call and kept, so parsing and the usage text work from the same rows. Each
// row names the StoreConfig field that its option fills.
const Cli::OptionTable<StoreConfig>& Admin::options() {
    static const Cli::OptionTable<StoreConfig> TABLE({
        Row::text("--db", "FILE", &StoreConfig::dbPath, "the server's SQLite database"),
        Row::text("--postgres", "CONNINFO", &StoreConfig::postgres,
                  "the servers' PostgreSQL database instead (a libpq connection string)"),
        Row::text("--redis", "HOST:PORT", &StoreConfig::redis,
                  "their Redis, whose rankings then change at once"),
    });
    return TABLE;
}

std::string Admin::usage() {
    std::vector<std::pair<std::string, std::string>> commands;
    for (const Command& command : COMMANDS) {
        std::string help = command.help;
        // A default of 0 marks a command without a count, so only top and audit get the note, with
        // 10 and 20.
        if (command.defaultCount != 0) {
            help += " (N: " + std::to_string(command.defaultCount) + " by default)";
        }
        commands.emplace_back(std::string(command.name) + " " + command.arguments, help);
    }
    return "usage: brindlemoor-server-admin [--db FILE | --postgres CONNINFO [--redis HOST:PORT]] COMMAND\n" +
           options().help(StoreConfig()) + "commands:\n" + Cli::alignedLines(commands);
}

std::string Admin::documentedCommands() {
    std::string rows;
    for (const Command& command : COMMANDS) {
        rows += "| `" + std::string(command.name) + " " + command.arguments + "` |\n";
    }
    return rows;
}

// Checks what the command line alone can tell before it opens anything. Mistakes found there give
// status 2 with the usage text; a missing database or a failed connection gives 1, and after that
// the status is the command's own.
int Admin::run(int argc, const char* const argv[], std::ostream& out, std::ostream& err) {
    StoreConfig config;
    std::vector<std::string> words;
    std::string error;
    switch (options().parse(argc, argv, config, error, &words)) {
        case Cli::Outcome::HELP:
            out << usage();
            return 0;
        case Cli::Outcome::VERSION:
            out << BuildInfo::versionLine("brindlemoor-server-admin");
            return 0;
        case Cli::Outcome::FAILED:
            err << "brindlemoor-server-admin: " << error << "\n" << usage();
            return 2;
        case Cli::Outcome::RUN:
            break;
    }
    const Command* pCommand = nullptr;
    for (const Command& command : COMMANDS) {
        if (!words.empty() && words[0] == command.name) {
            pCommand = &command;
        }
    }
    Request request;
    // With no words the range starts at end(), because begin() + 1 would step past the end of an
    // empty vector.
    const std::vector<std::string> arguments(words.empty() ? words.end() : words.begin() + 1, words.end());
    if (pCommand) {
        // Set before read is called, which replaces it only when a count was typed.
        request.count = pCommand->defaultCount;
    }
    // The order of the tests matters: the command must be known before its limits are looked at,
    // and the number of words must fit before read indexes them.
    if (!pCommand || arguments.size() < pCommand->least || arguments.size() > pCommand->most ||
        !pCommand->read(arguments, request)) {
        err << "brindlemoor-server-admin: "
            << (words.empty() ? std::string("no command") : "bad command line for " + words[0]) << "\n"
            << usage();
        return 2;
    }

    const std::string& dbPath = config.dbPath;
    const std::string& postgres = config.postgres;
    const std::string& redis = config.redis;
    if (!redis.empty() && postgres.empty()) {
        err << "brindlemoor-server-admin: --redis needs --postgres\n" << usage();
        return 2;
    }
    // Opening would create a missing file; a mistyped path is an error instead.
    if (postgres.empty() && !std::ifstream(dbPath)) {
        err << "brindlemoor-server-admin: no database " << dbPath << "\n";
        return 1;
    }
    // One operator, one connection.
    StoreConfig storeConfig = config;
    storeConfig.storeConnections = 1;
    std::unique_ptr<Storage::Store> store = Storage::openStore(storeConfig, error);
    Storage::RedisClient redisClient;
    // A Redis that cannot be opened drops the store as well, so both failures end in the one check
    // below, with the reason in error.
    if (store && !redis.empty() && !redisClient.open(redis, 1, error)) {
        store.reset();
    }
    if (!store) {
        err << "brindlemoor-server-admin: " << error << "\n";
        return 1;
    }
    // Built on the store and the Redis client, so it is declared after them and destroyed before
    // them. Without --redis it stays null, and Session gets a null pointer.
    std::unique_ptr<RedisRankings> shared;
    if (!redis.empty()) {
        shared = std::make_unique<RedisRankings>(*store, redisClient, [] { return int64_t(0); });
    }
    Session session(*store, shared.get(), out, err);
    return (session.*pCommand->run)(request);
}

}  // namespace Server
