#pragma once

#include <functional>

namespace Engine {
class HttpResponse;
}

namespace Library {
namespace File::Json {
class Document;
}  // namespace File::Json

namespace Network {

class Url;

// Runs one exchange with the server and hands its answer on as a JSON
// document: null when no usable answer came.
class Model {
public:
    using Callback = std::function<void(Library::File::Json::Document*)>;

    // Returns at once; the callback runs later on the main thread, once.
    static void connect(const Url* pUrl, const Callback& callback);
    // The document lives only during the callback.
    static void parseResponse(const Engine::HttpResponse* pResponse, const Callback& callback);
};

}  // namespace Network
}  // namespace Library
