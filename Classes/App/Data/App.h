#pragma once

#include <cstdint>
#include <string>

namespace Library::File::Json {
class Item;
}  // namespace Library::File::Json

namespace App {
namespace Data {

// The application's own record on the game server. Note for code inside
// namespace App::Data: once this header is seen, a plain "App::" there names
// this class; write "::App::" for the namespace.
class App {
public:
    App();
    explicit App(const Library::File::Json::Item* pItem);
    ~App();

    int64_t mId;
    std::string mName;
    int mVersion;
    std::string mTerm1;
    std::string mTerm2;
    std::string mPrivacy;
    std::string mMessage1;
    std::string mMessage2;
    int mCounter1;
    int mCounter2;
    int mCounter3;
};

}  // namespace Data
}  // namespace App
