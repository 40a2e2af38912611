#pragma once

#include <functional>

namespace App::Data {
class NgWordList;
}  // namespace App::Data

namespace App {
namespace Model {

// The banned words a player name must not contain.
class NgWord {
public:
    using Callback = std::function<void(const ::App::Data::NgWordList*)>;

    static void get(const Callback& callback);
    // After a failure, OK on the error popup calls the error callback.
    static void get(const Callback& callback, const std::function<void()>& errorCallback);
};

}  // namespace Model
}  // namespace App
