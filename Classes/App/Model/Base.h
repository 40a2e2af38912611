#pragma once

#include <functional>
#include <string>

#include "Library/Network/Url.h"

namespace Library::File::Json {
class Document;
}  // namespace Library::File::Json

namespace App {
namespace Model {

// The one way to the game server: sends a request, reads the answer's
// "result", renews an expired login by itself, and on any failure hides the
// spinner and shows the root scene's popup; the callback then never runs.
class Base {
public:
    using Callback = std::function<void(Library::File::Json::Document*)>;
    using ErrorCallback = std::function<void()>;
    // Whether a successful answer carries what its callback reads.
    using Check = std::function<bool(const Library::File::Json::Document&)>;

    // The callback runs only for a "result" of RESULT_CODE_SUCCESS.
    static void connect(const Library::Network::Url* pUrl, const Callback& callback);
    // As above; after a failure, OK on the popup hides it and then calls the
    // error callback, so that a screen which cannot go on without the answer
    // can ask again.
    static void connect(const Library::Network::Url* pUrl, const Callback& callback,
                        const ErrorCallback& errorCallback);
    // As above, for an answer whose values matter (an account, coins, a
    // rank): a successful answer that fails the check is a failed exchange
    // (the connection-error popup), never a success with blank values.
    static void connect(const Library::Network::Url* pUrl, const Check& check, const Callback& callback,
                        const ErrorCallback& errorCallback = ErrorCallback());

    // Points the game at another server (the hosts' --server option): its
    // address, to which "orvanesystem/" is added unless it ends with it.
    // An empty address goes back to URL_SERVER.
    static void setServerAddress(const std::string& address);
    // URL_SERVER, or the address set by the host.
    static const std::string& getServerUrl();
    // A request address: the server's URL followed by the path.
    static Library::Network::Url createUrl(const char* path);

private:
    // A request may renew the login once; the repeated request and the
    // renewing login itself may not, so a server that keeps answering
    // "session disabled" ends in the connection-error popup.
    struct Exchange {
        Library::Network::Url url;
        Check check;
        Callback callback;
        ErrorCallback errorCallback;
    };

    static void connect(const Exchange& exchange, bool isRenewable);
    static void handleAnswer(Library::File::Json::Document* pDocument, const Exchange& exchange,
                             bool isRenewable);
    static void renewLogin(const Exchange& exchange);
    static void showError(int result, const ErrorCallback& errorCallback);
};

}  // namespace Model
}  // namespace App
