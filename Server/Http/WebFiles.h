#pragma once

#include <sys/types.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Server/Base/Mutex.h"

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
        // One byte range (bytes=A-B, A- or -N) of the file as stored, for a
        // download that goes on where a dropped one stopped; If-Range keeps
        // it to the same version.
        std::string range;
        std::string ifRange;
    };
    struct Reply {
        int status = 404;
        std::vector<std::pair<std::string, std::string>> headers;
        // Small answers of its own (not found).
        std::string body;
        // A file's bytes: one read-only copy shared by every reply that sends
        // the same version of it, held only while some reply holds it.
        std::shared_ptr<const std::string> content;
        // The part of it sent (a range).
        size_t offset = 0;
        size_t length = std::string::npos;
        std::string header(const std::string& name) const;
        // The body as sent, whichever of the two holds it.
        std::string text() const { return content ? content->substr(offset, length) : body; }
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
    // What a Range header asks of a file of the size: a part (its first and
    // last byte), nothing inside the file, or the whole file (a header not
    // understood, or several ranges, which are not worth serving).
    enum class Range { WHOLE, OUTSIDE, PART };
    static Range parseRange(const std::string& header, long long size, long long& first, long long& last);

private:
    // One version of one file: a change of its size, time or inode is a new one.
    struct Version {
        ino_t inode = 0;
        off_t size = 0;
        int64_t modifiedNs = 0;
        bool operator==(const Version& other) const {
            return inode == other.inode && size == other.size && modifiedNs == other.modifiedNs;
        }
    };
    struct Cached {
        Version version;
        std::weak_ptr<const std::string> content;
    };

    std::shared_ptr<const std::string> content(const std::string& path) const;

    std::string mRoot;
    std::string mRealRoot;
    // Read under the lock, so that readers arriving together share one read.
    mutable Mutex mMutex;
    mutable std::map<std::string, Cached> mCache;
};

}  // namespace Server
