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

}  // namespace Data
}  // namespace App
