#pragma once

#include <functional>

namespace App::Data {
class DateTime;
}  // namespace App::Data

namespace App {
namespace Model {

// The server's clock.
class Time {
public:
    using Callback = std::function<void(const ::App::Data::DateTime*)>;

    static void get(const Callback& callback);
};

}  // namespace Model
}  // namespace App
