#pragma once

#include <functional>
#include <string>

namespace App {
namespace Model {

// The player's points on the server (not used by the present screens).
class Point {
public:
    using Callback = std::function<void()>;

    static void charge(int amount, const Callback& callback);
    // The reason goes first on the wire, then the amount.
    static void use(int amount, const std::string& text, const Callback& callback);
};

}  // namespace Model
}  // namespace App
