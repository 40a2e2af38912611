#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Server {

// The built web page served from the server's own origin (the session cookie
// is SameSite=Strict, so the page must come from here): files of one folder
// by path, with their type, validators, caching rules and a precompressed
// copy (.br, .gz beside the file) when the browser takes it. Knows no HTTP
// library; the front hands it the request's parts and sends the reply.
class WebFiles {
public:
    struct Request {
        std::string method;
        std::string path;  // decoded, without the query
        std::string acceptEncoding;
        std::string ifNoneMatch;
    };
    struct Reply {
        int status = 404;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        std::string header(const std::string& name) const;
    };

    // root is the folder given to --web; empty serves nothing.
    explicit WebFiles(std::string root);

    bool isEnabled() const { return !mRoot.empty(); }
    Reply serve(const Request& request) const;

    // The file a path names under the root, or "" when the path is refused
    // (parent or hidden segments, a backslash, a NUL, no leading '/').
    static std::string resolve(const std::string& root, const std::string& path);
    // A request path with its percent escapes decoded; false when an escape
    // is malformed.
    static bool decodePath(const std::string& raw, std::string& decoded);
    static const char* contentType(const std::string& path);

private:
    std::string mRoot;
    std::string mRealRoot;
};

}  // namespace Server
