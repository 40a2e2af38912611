#include "Server/Tools/Admin.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include "Server/Api/Api.h"
#include "Server/Rankings/InProcessRankings.h"
#include "Server/Rankings/RedisRankings.h"
#include "Server/Storage/Postgres/PostgresStore.h"
#include "Server/Storage/Sqlite/SqliteStore.h"

namespace Server {

using Storage::Status;

namespace {

const char* const TYPE_NAMES[Storage::RANKING_TYPE_COUNT] = {"score", "distance", "kills"};
const long long LIST_MAX = 1000;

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
    return 0;
}

void writeRun(std::ostream& out, const Storage::Run& run) {
    out << "score " << run.score1 << "\tdistance " << run.score2 << "\tkills " << run.score3 << "\tcombo "
        << run.score4 << "\thero " << run.score5 << "\tat " << Api::formatTime(run.modified, '-');
}

class Session {
public:
    Session(Storage::Store& store, RedisRankings* pShared, std::ostream& out, std::ostream& err)
        : mStore(store), mpShared(pShared), mOut(out), mErr(err) {}

    int top(int type, long long count) {
        InProcessRankings board(mStore);
        std::vector<InProcessRankings::Entry> entries;
        std::string error;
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

    int player(const std::string& name) {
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

    int removeRuns(const std::string& name) {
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

    int rebuild(int type) {
        if (!mpShared || !mpShared->markStale(type)) {
            mErr << "brindlemoor-server-admin: cannot mark ranking " << TYPE_NAMES[type - 1] << " stale"
                 << (mpShared ? "" : ": rebuild needs --redis") << "\n";
            return 1;
        }
        mOut << "ranking " << TYPE_NAMES[type - 1]
             << " marked stale; the servers rebuild it from the store\n";
        return 0;
    }

    int ban(const std::string& name) {
        Storage::Account account;
        if (!find(name, account)) {
            return 1;
        }
        if (mStore.banAccount(account.id) != Status::OK) {
            mErr << "brindlemoor-server-admin: cannot ban " << name << "\n";
            return 1;
        }
        mOut << "banned " << account.name
             << ": his pushes are refused from now on and the name stays taken\n";
        return 0;
    }

    int audit(long long count) {
        std::vector<Storage::RefusedPush> refused;
        if (mStore.getRefusedPushes(0, count, refused) != Status::OK) {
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

}  // namespace

std::string Admin::usage() {
    return "usage: brindlemoor-server-admin [--db FILE | --postgres CONNINFO [--redis HOST:PORT]] COMMAND\n"
           "  --db FILE          the server's SQLite database (default brindlemoor-server.db)\n"
           "  --postgres CONNINFO  the servers' PostgreSQL database instead (a libpq connection string)\n"
           "  --redis HOST:PORT  their Redis, whose rankings then change at once\n"
           "commands:\n"
           "  top TYPE [N]       the first N (default 10) of a ranking: score, distance or kills (or 1 to "
           "3)\n"
           "  player NAME        a player's bests with their ranks, his runs and his refused pushes\n"
           "  remove-runs NAME   every run of the player leaves the store and every ranking\n"
           "  ban NAME           his pushes are refused from now on; his name cannot be taken again\n"
           "  audit [N]          the last N (default 20) refused pushes with the rule each broke\n"
           "  rebuild TYPE       the servers build a Redis ranking again from the store (needs --redis)\n";
}

int Admin::run(int argc, const char* const argv[], std::ostream& out, std::ostream& err) {
    std::string dbPath = "brindlemoor-server.db";
    std::string postgres;
    std::string redis;
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        if (word == "--help" || word == "-h") {
            out << usage();
            return 0;
        }
        if (word == "--db" || word == "--postgres" || word == "--redis") {
            if (i + 1 >= argc) {
                err << "brindlemoor-server-admin: " << word << " needs a value\n" << usage();
                return 2;
            }
            (word == "--db" ? dbPath : word == "--postgres" ? postgres : redis) = argv[++i];
        } else if (word.compare(0, 2, "--") == 0 && words.empty()) {
            err << "brindlemoor-server-admin: unknown option " << word << "\n" << usage();
            return 2;
        } else {
            words.push_back(word);
        }
    }
    const std::string command = words.empty() ? std::string() : words[0];
    const size_t extra = words.empty() ? 0 : words.size() - 1;
    int type = 0;
    long long count = command == "audit" ? 20 : 10;
    bool isValid = false;
    if (command == "top" || command == "rebuild") {
        type = extra >= 1 ? readType(words[1]) : 0;
        isValid = type != 0 && (extra == 1 || (command == "top" && extra == 2 && readCount(words[2], count)));
    } else if (command == "player" || command == "remove-runs" || command == "ban") {
        isValid = extra == 1 && !words[1].empty();
    } else if (command == "audit") {
        isValid = extra == 0 || (extra == 1 && readCount(words[1], count));
    }
    if (!isValid) {
        err << "brindlemoor-server-admin: "
            << (command.empty() ? std::string("no command") : "bad command line for " + command) << "\n"
            << usage();
        return 2;
    }

    if (!redis.empty() && postgres.empty()) {
        err << "brindlemoor-server-admin: --redis needs --postgres\n" << usage();
        return 2;
    }
    std::unique_ptr<Storage::Store> store;
    std::string error;
    if (postgres.empty()) {
        // Opening would create a missing file; a mistyped path is an error instead.
        if (!std::ifstream(dbPath)) {
            err << "brindlemoor-server-admin: no database " << dbPath << "\n";
            return 1;
        }
        auto sqlite = std::make_unique<Storage::SqliteStore>();
        if (sqlite->open(dbPath, error)) {
            store = std::move(sqlite);
        }
    } else {
        auto pg = std::make_unique<Storage::PostgresStore>();
        if (pg->open(postgres, 1, error)) {
            store = std::move(pg);
        }
    }
    Storage::RedisClient redisClient;
    if (store && !redis.empty() && !redisClient.open(redis, 1, error)) {
        store.reset();
    }
    if (!store) {
        err << "brindlemoor-server-admin: " << error << "\n";
        return 1;
    }
    std::unique_ptr<RedisRankings> shared;
    if (!redis.empty()) {
        shared = std::make_unique<RedisRankings>(*store, redisClient, [] { return int64_t(0); });
    }
    Session session(*store, shared.get(), out, err);
    if (command == "rebuild") {
        return session.rebuild(type);
    }
    if (command == "top") {
        return session.top(type, count);
    }
    if (command == "player") {
        return session.player(words[1]);
    }
    if (command == "remove-runs") {
        return session.removeRuns(words[1]);
    }
    if (command == "ban") {
        return session.ban(words[1]);
    }
    return session.audit(count);
}

}  // namespace Server
