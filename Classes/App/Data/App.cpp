/*
 * Copies an application record out of a JSON object, one member per field; what results is plain
 * data.
 */
#include "App/Data/App.h"

#include "Library/File/Json/Item.h"

namespace App {
namespace Data {

App::App() : mId(0), mVersion(0), mCounter1(0), mCounter2(0), mCounter3(0) {}

// Delegates to the default constructor first, so a null item leaves the numbers at 0 and the texts
// empty.
App::App(const Library::File::Json::Item* pItem) : App() {
    if (pItem == nullptr) {
        return;
    }
    mId = pItem->getMember("id").getInt64();
    mName = pItem->getMember("name").getString();
    mVersion = pItem->getMember("version").getInt();
    mTerm1 = pItem->getMember("term1").getString();
    mTerm2 = pItem->getMember("term2").getString();
    mPrivacy = pItem->getMember("privacy").getString();
    mMessage1 = pItem->getMember("message1").getString();
    mMessage2 = pItem->getMember("message2").getString();
    mCounter1 = pItem->getMember("counter1").getInt();
    mCounter2 = pItem->getMember("counter2").getInt();
    mCounter3 = pItem->getMember("counter3").getInt();
}

App::~App() = default;

}  // namespace Data
}  // namespace App
