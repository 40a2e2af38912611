#pragma once

#include <cstdint>
#include <string>

namespace Library::File::Json {
class Item;
}  // namespace Library::File::Json

namespace App {
namespace Data {

// The player's account on the game server. An empty mUuid means the device
// has not signed up yet.
class User {
public:
    User();
    // "gamer_number", "username" and "uuid" of a server object.
    explicit User(const Library::File::Json::Item* pItem);
    // Whether a server object carries an account: a non-empty "uuid" text,
    // a whole "gamer_number" and a "username" text.
    static bool isComplete(const Library::File::Json::Item* pItem);
    User(const User& other) = default;
    User& operator=(const User& other) = default;

    int64_t mGamerNumber;
    std::string mUserName;
    std::string mUuid;
};

}  // namespace Data
}  // namespace App
