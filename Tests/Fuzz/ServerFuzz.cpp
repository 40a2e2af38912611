// The server's request parsing, through its own entry: any method, path,
// body and cookie get one JSON object with a whole "result", with a real
// store behind (a player signed up, so the session paths are reached too);
// and the Base64 names and UTF-8 checks on their own.
#include <rapidjson/document.h>

#include <cstdlib>
#include <memory>

#include "Fuzz/FuzzInput.h"
#include "Fuzz/ScratchFolder.h"
#include "Server/Api/Api.h"
#include "Server/App/Options.h"
#include "Server/Rankings/InProcessRankings.h"
#include "Server/Storage/Sqlite/SqliteStore.h"
#include "Server/Text/Base64.h"
#include "Server/Text/Utf8.h"

namespace {

// Members are destroyed in reverse order, so the api and the board go before the store they were
// built from, and the folder, whose destructor deletes the files, goes last. Keep the folder
// first.
struct ServerUnderTest {
    Fuzz::ScratchFolder folder;
    Server::Storage::SqliteStore store;
    std::unique_ptr<Server::InProcessRankings> board;
    Server::NgWordList ngWords;
    Server::Config config = Server::Options::defaultConfig();
    std::unique_ptr<Server::Api> api;
    std::string cookie;

    ServerUnderTest() {
        std::string error;
        if (!store.open(folder.path() + "/server.sqlite", error)) std::abort();
        board = std::make_unique<Server::InProcessRankings>(store);
        if (!board->rebuild(error) || !ngWords.load(BRINDLEMOOR_SERVER_NG_WORDS, error)) std::abort();
        api = std::make_unique<Server::Api>(store, *board, ngWords, config);
        Server::Api::Request signup;
        signup.method = "GET";
        signup.path = std::string(Server::Api::BASE_PATH) + "api/gamers/signup/" +
                      Server::Base64::encodeParameter(config.appCode) + "/" +
                      Server::Base64::encodeParameter("fuzz") + "/";
        Server::Api::Reply reply = api->handle(signup);
        // Keeps the part before the first ';', so "a=b; Path=/" becomes "a=b", the form a
        // request's cookie header carries.
        cookie = reply.setCookie.substr(0, reply.setCookie.find(';'));
        if (cookie.empty()) std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input and kept for the whole run, so rows written by one input are still
    // there for the next.
    static ServerUnderTest server;
    // Method, path, body and cookie, in that order; absent ones are empty. The last takes the rest
    // of the input, further NUL bytes included.
    std::vector<std::string> fields = Fuzz::fieldsOf(data, size, 4);
    Server::Api::Request request;
    request.method = fields[0].empty() ? "GET" : fields[0];
    request.path = std::string(Server::Api::BASE_PATH) + fields[1];
    request.body = fields[2];
    request.cookieHeader = fields[3].empty() ? server.cookie : fields[3];
    Server::Api::Reply reply = server.api->handle(request);
    if (reply.status == 200) {
        rapidjson::Document answer;
        answer.Parse(reply.body.c_str(), reply.body.size());
        // The object test must come before HasMember, which rapidjson allows on objects only.
        // Replies with another status are not examined.
        if (answer.HasParseError() || !answer.IsObject() || !answer.HasMember("result") ||
            !answer["result"].IsInt()) {
            std::abort();
        }
    }

    std::string decoded;
    // Compares decoded bytes rather than text, so a field spelled differently from the encoder's
    // own output still passes.
    if (Server::Base64::decodeParameter(fields[1], decoded)) {
        std::string again;
        if (!Server::Base64::decodeParameter(Server::Base64::encodeParameter(decoded), again) ||
            again != decoded) {
            std::abort();
        }
    }
    // A character takes at least one byte, so a valid text of three bytes may count three
    // characters at most.
    if (Server::Utf8::isValid(fields[2]) && Server::Utf8::count(fields[2]) > fields[2].size()) std::abort();
    Server::Utf8::hasControl(fields[2], true);
    return 0;
}
