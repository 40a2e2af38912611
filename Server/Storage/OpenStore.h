#pragma once

#include <memory>
#include <string>

#include "Server/Storage/Store.h"
#include "Server/Storage/StoreConfig.h"

namespace Server {
namespace Storage {

// The store the configuration names: PostgreSQL with storeConnections
// connections when postgres is set, else the SQLite file dbPath (made when
// missing). Null, with why in error, when it does not open.
std::unique_ptr<Store> openStore(const StoreConfig& config, std::string& error);

}  // namespace Storage
}  // namespace Server
