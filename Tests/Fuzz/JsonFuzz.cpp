// The JSON wrapper and the records read from it: any text parses or is
// refused, what was read writes out as text that parses again, and a record
// built from the tree reads back from what it writes. (Real numbers may
// move by a last digit on the way: the library's default reading.)
#include <cstdlib>

#include "App/Data/App.h"
#include "App/Data/DateTime.h"
#include "App/Data/Ranking.h"
#include "App/Data/Record.h"
#include "App/Data/Score.h"
#include "App/Data/User.h"
#include "Fuzz/FuzzInput.h"
#include "Fuzz/Quiet.h"
#include "Library/File/Json/Document.h"

using Library::File::Json::Document;
using Library::File::Json::Item;

namespace {

// Reads every value of the tree through items, the way the records do.
void walk(const Item& item, int depth) {
    if (depth > 64) return;
    item.getBool();
    item.getInt64();
    item.getUint64();
    item.getDouble();
    item.getStringLength();
    if (item.isType(Item::Type::ARRAY)) {
        for (int i = 0; i < item.getSize(); ++i) walk(item[i], depth + 1);
    }
    for (const char* name : {"ranking", "result", "value", "uuid", "score1", "modified", "datetime"}) {
        if (item.isHaveMember(name)) walk(item.getMember(name), depth + 1);
        item.isHaveMemberOf(name, Item::Type::INT);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool isQuiet = Fuzz::silenceLog();
    (void)isQuiet;
    const std::string text = Fuzz::textOf(data, size);
    Document document(text.c_str());
    walk(document, 0);

    const std::string written = document.getJsonString();
    Document again(written.c_str());
    if (again.getJsonString().empty()) std::abort();

    Document copy;
    copy.addMember("copy").setObject(&document);
    copy.getJsonString();

    App::Data::Record record(&document);
    Document recordOut;
    record.getJson(&recordOut);
    Document recordBack(recordOut.getJsonString().c_str());
    App::Data::Record reread(&recordBack);
    if (reread.mRanking.getNum() != record.mRanking.getNum()) std::abort();

    App::Data::User::isComplete(&document);
    App::Data::User user(&document);
    App::Data::Score::isCompleteRanked(&document);
    App::Data::Score score(&document);
    Document scoreOut;
    score.getJson(&scoreOut);
    App::Data::Ranking ranking(&document);
    App::Data::App app(&document);
    App::Data::DateTime dateTime(&document);
    return 0;
}
