/*
 * A non-empty postgres setting wins even when dbPath is also set, and a store that fails to open
 * is reported as null rather than replaced by the other kind.
 */
#include "Server/Storage/OpenStore.h"

#include "Server/Storage/Postgres/PostgresStore.h"
#include "Server/Storage/Sqlite/SqliteStore.h"

namespace Server {
namespace Storage {

std::unique_ptr<Store> openStore(const StoreConfig& config, std::string& error) {
    if (!config.postgres.empty()) {
        auto store = std::make_unique<PostgresStore>();
        if (!store->open(config.postgres, config.storeConnections, error)) {
            return nullptr;
        }
        return store;
    }
    auto store = std::make_unique<SqliteStore>();
    if (!store->open(config.dbPath, error)) {
        return nullptr;
    }
    return store;
}

}  // namespace Storage
}  // namespace Server
