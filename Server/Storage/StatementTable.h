#pragma once

#include <string>
#include <vector>

namespace Server {
namespace Storage {

// A statement's text under its id. The stores keep their statements as such
// rows and look them up by id, so the order of the rows means nothing.
struct StatementText {
    int id;
    const char* sql;
};

// The texts in id order when every id from 0 to idCount - 1 has exactly one
// row; otherwise false, with error naming the first id without a row or with
// several, or a row whose id is out of range.
bool indexStatements(const std::vector<StatementText>& rows, int idCount, std::vector<const char*>& byId,
                     std::string& error);

// A store's table checked and indexed once, on first use.
class IndexedStatements {
public:
    IndexedStatements(const std::vector<StatementText>& rows, int idCount) {
        indexStatements(rows, idCount, mTexts, mError);
    }

    // False, with the table's fault, when the table is not one row per id.
    bool check(std::string& error) const {
        error = mError;
        return mError.empty();
    }

    const char* text(int id) const { return mTexts[static_cast<size_t>(id)]; }

private:
    std::vector<const char*> mTexts;
    std::string mError;
};

}  // namespace Storage
}  // namespace Server
