#pragma once

#include <functional>
#include <string>

#include "Engine/Base/Types.h"

namespace App::Data {
class App;
}  // namespace App::Data

namespace App {
namespace Model {

// The application's own record, counters, messages and files on the
// server. Indexes are 0-based here and sent as index + 1.
class App {
public:
    using AppCallback = std::function<void(::App::Data::App*)>;
    using DoneCallback = std::function<void()>;
    using IntCallback = std::function<void(int)>;
    using TextCallback = std::function<void(const char*)>;
    using FileCallback = std::function<void(const Engine::Data*)>;

    static void getData(const AppCallback& callback);
    static void setCounter(int index, int value, const DoneCallback& callback);
    static void getCounter(int index, const IntCallback& callback);
    static void setMessage(int index, const std::string& text, const DoneCallback& callback);
    // The value as received (not decoded).
    static void getMessage(int index, const TextCallback& callback);
    // The file's bytes, decoded from the answer's "content".
    static void getFile(const std::string& name, const FileCallback& callback);
};

}  // namespace Model
}  // namespace App
