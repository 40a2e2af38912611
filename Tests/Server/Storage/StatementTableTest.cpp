// Each store's statements are rows of {id, text}: a store opens only when
// every id has exactly one row, so a row missing, repeated or given the
// wrong id fails at once instead of running the wrong SQL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Server/Storage/Postgres/PostgresStatements.h"
#include "Server/Storage/Sqlite/SqliteStatements.h"
#include "Server/Storage/StatementTable.h"

namespace {

using Server::Storage::indexStatements;
using Server::Storage::StatementText;

TEST(StatementTableTest, EveryIdNeedsExactlyOneRowWhateverTheOrder) {
    struct Case {
        const char* what;
        std::vector<StatementText> rows;
        const char* error;  // null when the table is whole
    };
    const Case cases[] = {
        {"whole, out of order", {{2, "c"}, {0, "a"}, {1, "b"}}, nullptr},
        {"an id without a row", {{0, "a"}, {2, "c"}}, "statement 1 has no row"},
        {"an id with two rows", {{0, "a"}, {1, "b"}, {1, "b2"}, {2, "c"}}, "statement 1 has two rows"},
        {"an id out of range", {{0, "a"}, {1, "b"}, {2, "c"}, {3, "d"}}, "out of range"},
        {"a row without text", {{0, "a"}, {1, nullptr}, {2, "c"}}, "out of range or empty"},
        {"no rows at all", {}, "statement 0 has no row"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<const char*> byId;
        std::string error;
        bool isWhole = indexStatements(c.rows, 3, byId, error);
        EXPECT_EQ(isWhole, c.error == nullptr) << error;
        if (c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_TRUE(byId.empty());
        } else {
            EXPECT_EQ(byId, (std::vector<const char*>{"a", "b", "c"}));
        }
    }
}

// The stores' own tables, which their open() checks too.
TEST(StatementTableTest, BothStoresHaveOneTextForEachStatementId) {
    std::string error;
    EXPECT_TRUE(Server::Storage::Sqlite::checkStatements(error)) << "SQLite: " << error;
    EXPECT_TRUE(Server::Storage::Postgres::checkStatements(error)) << "PostgreSQL: " << error;
    using Server::Storage::Sqlite::statementText;
    EXPECT_STREQ(statementText(Server::Storage::Sqlite::BEGIN), "BEGIN IMMEDIATE");
    EXPECT_STREQ(statementText(Server::Storage::Sqlite::GET_BEST),
                 "SELECT run_id, value FROM ranking_bests WHERE type = ?1 AND gamer_id = ?2");
    EXPECT_STREQ(Server::Storage::Postgres::statementText(Server::Storage::Postgres::LAST_REMOVAL),
                 "SELECT COALESCE(MAX(seq), 0) FROM ranking_removals");
}

}  // namespace
