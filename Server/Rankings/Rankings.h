#pragma once

#include <cstdint>
#include <vector>

#include "Server/Storage/Store.h"

namespace Server {

// The online rankings as the request handling sees them, whether the order
// is kept in this process or on a shared server: each player's best per
// type, best first, ties to whoever reached the value first.
class Rankings {
public:
    struct Entry {
        int64_t rank = 0;
        Storage::RankedRun ranked;
    };

    virtual ~Rankings() = default;

    // Records a run; it becomes the player's best of each type it beats.
    // Suspends the calling coroutine (a store write, and the player's turn).
    virtual Storage::Status push(int64_t gamerId, const Storage::Run& run, int64_t& runId) = 0;

    // The player's best of a type with its rank; NOT_FOUND before any push.
    virtual Storage::Status getOwn(int type, int64_t gamerId, Entry& entry) = 0;

    // Up to count entries from the 0-based offset, best first.
    virtual Storage::Status getPage(int type, int64_t offset, int64_t count, std::vector<Entry>& entries) = 0;

    // What the metrics show of a type: its entries, whether it is served,
    // and whether it is being built again. Never waits on a database.
    struct Shape {
        int64_t entries = 0;
        bool isReady = true;
        bool isRebuilding = false;
    };
    virtual Shape shape(int type) const = 0;

protected:
    // The entries of a page from the run ids at its places, ranked from the offset.
    static Storage::Status readPage(Storage::Store& store, const std::vector<int64_t>& runIds, int64_t offset,
                                    std::vector<Entry>& entries) {
        std::vector<Storage::RankedRun> rankeds;
        if (store.getRankedRuns(runIds, rankeds) != Storage::Status::OK) {
            return Storage::Status::FAILED;
        }
        entries.resize(rankeds.size());
        for (size_t i = 0; i < rankeds.size(); ++i) {
            entries[i].rank = offset + static_cast<int64_t>(i) + 1;
            entries[i].ranked = std::move(rankeds[i]);
        }
        return Storage::Status::OK;
    }

public:
    // The value a run has in a ranking type.
    static int64_t valueOf(int type, const Storage::Run& run) {
        switch (type) {
            case 1:
                return run.score1;
            case 2:
                return run.score2;
            default:
                return run.score3;
        }
    }
};

}  // namespace Server
