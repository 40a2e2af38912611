#pragma once

#include <functional>

namespace App {
namespace Data {
class NgWordList;
}

namespace Model {

// The banned words a player name must not contain.
class NgWord {
public:
    using Callback = std::function<void(const ::App::Data::NgWordList*)>;

    static void get(const Callback& callback);
};

}  // namespace Model
}  // namespace App
