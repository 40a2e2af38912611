/*
 * Reads an account out of a server object, and tells beforehand whether the object carries one; a
 * null object gives the number 0 and empty texts.
 */
#include "App/Data/User.h"

#include "Library/File/Json/Item.h"

namespace App {
namespace Data {

User::User() : mGamerNumber(0) {}

User::User(const Library::File::Json::Item* pItem) : User() {
    if (pItem == nullptr) {
        return;
    }
    mGamerNumber = pItem->getMember("gamer_number").getInt64();
    mUserName = pItem->getMember("username").getString();
    mUuid = pItem->getMember("uuid").getString();
}

bool User::isComplete(const Library::File::Json::Item* pItem) {
    using Type = Library::File::Json::Item::Type;
    // The order matters: && stops at the first false, so null is never dereferenced and the length
    // is asked of a text only.
    return pItem != nullptr && pItem->isHaveMemberOf("uuid", Type::STRING) &&
           pItem->getMember("uuid").getStringLength() > 0 &&
           pItem->isHaveMemberOf("gamer_number", Type::INT64) &&
           pItem->isHaveMemberOf("username", Type::STRING);
}

}  // namespace Data
}  // namespace App
