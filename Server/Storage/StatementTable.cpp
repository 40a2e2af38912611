/*
 * Turns rows of id and SQL text, in whatever order they come, into an array indexed by id.
 */
#include "Server/Storage/StatementTable.h"

namespace Server {
namespace Storage {

bool indexStatements(const std::vector<StatementText>& rows, int idCount, std::vector<const char*>& byId,
                     std::string& error) {
    // A negative idCount becomes 0, as the cast would otherwise make it a huge size. Null marks an
    // id still without a row.
    std::vector<const char*> texts(static_cast<size_t>(idCount > 0 ? idCount : 0), nullptr);
    for (const StatementText& row : rows) {
        if (row.id < 0 || row.id >= idCount || !row.sql) {
            error = "statement row with id " + std::to_string(row.id) + " is out of range or empty";
            return false;
        }
        if (texts[static_cast<size_t>(row.id)]) {
            error = "statement " + std::to_string(row.id) + " has two rows";
            return false;
        }
        texts[static_cast<size_t>(row.id)] = row.sql;
    }
    for (size_t id = 0; id < texts.size(); ++id) {
        if (!texts[id]) {
            error = "statement " + std::to_string(id) + " has no row";
            return false;
        }
    }
    // Assigned only after every check, so a failed call leaves byId as it was.
    byId = std::move(texts);
    return true;
}

}  // namespace Storage
}  // namespace Server
