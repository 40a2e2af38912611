/*
 * Answers GET and HEAD requests for the files of one folder, with entity tags, byte ranges and
 * ready-made compressed copies. serve drives the rest: resolve turns the path into a file name or
 * refuses it, the real path is checked against the real root, and then come the choice of copy,
 * the tag, the range and last the content. That order lets a 304 or a 416 go out without reading
 * the file. Contents are cached through weak pointers under mMutex, so replies under way share one
 * copy, which goes when the last of them lets go.
 */
#include "Server/Http/WebFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Server/Http/UrlDecode.h"

namespace Server {

namespace {

struct TypeEntry {
    const char* extension;
    const char* type;
    bool isCompressible;
};

const TypeEntry TYPES[] = {
    {".html", "text/html; charset=utf-8", true},
    {".js", "text/javascript; charset=utf-8", true},
    {".wasm", "application/wasm", true},
    {".json", "application/json; charset=utf-8", true},
    {".webmanifest", "application/manifest+json; charset=utf-8", true},
    {".css", "text/css; charset=utf-8", true},
    {".txt", "text/plain; charset=utf-8", true},
    {".script", "text/plain; charset=utf-8", true},
    {".pack", "application/octet-stream", true},
    {".png", "image/png", false},
    {".ogg", "audio/ogg", false},
    {".ico", "image/x-icon", false},
};

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Case counts, so ".PNG" is unknown. A null result means that contentType falls back to
// application/octet-stream and serve looks for no compressed copy.
const TypeEntry* typeOf(const std::string& path) {
    for (const TypeEntry& entry : TYPES) {
        if (endsWith(path, entry.extension)) return &entry;
    }
    return nullptr;
}

// Follows every link and removes "." and ".."; empty when the path does not exist or cannot be
// resolved.
std::string realPath(const std::string& path) {
    char buffer[PATH_MAX];
    return ::realpath(path.c_str(), buffer) != nullptr ? std::string(buffer) : std::string();
}

bool isRegularFile(const std::string& path, struct stat& st) {
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool readFile(const std::string& path, std::string& body) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream data;
    // An empty file makes this set the fail bit of data, not of file, so it still counts as read,
    // with an empty body.
    data << file.rdbuf();
    body = data.str();
    return static_cast<bool>(file) || file.eof();
}

// Size and modification time in hex, then the coding: 4096 bytes changed at 1700000000 give
// "1000-6553f100", quotes included. The coding keeps the tag of a compressed copy apart from the
// plain file's.
std::string entityTag(const struct stat& st, const std::string& encoding) {
    std::ostringstream tag;
    tag << '"' << std::hex << static_cast<long long>(st.st_size) << '-'
        << static_cast<long long>(st.st_mtime);
    if (!encoding.empty()) tag << '-' << encoding;
    tag << '"';
    return tag.str();
}

bool isDigits(const std::string& text) {
    // Any number of 18 digits fits a long long, so std::stoll cannot overflow on a text that
    // passed here.
    if (text.empty() || text.size() > 18) return false;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// Whether the Accept-Encoding header takes the coding (a q of 0 refuses it).
bool accepts(const std::string& header, const std::string& coding) {
    std::istringstream items(header);
    std::string item;
    while (std::getline(items, item, ',')) {
        std::string name, params;
        size_t semicolon = item.find(';');
        name = item.substr(0, semicolon);
        if (semicolon != std::string::npos) params = item.substr(semicolon + 1);
        std::string trimmed;
        for (char c : name) {
            if (!std::isspace(static_cast<unsigned char>(c)))
                trimmed.push_back(static_cast<char>(std::tolower(c)));
        }
        // The first item that names the coding, or is "*", decides alone. For "gzip;q=0, br" gzip
        // is refused and br taken; an empty header takes nothing. coding must be given in lower
        // case.
        if (trimmed != coding && trimmed != "*") continue;
        std::string compact;
        for (char c : params) {
            if (!std::isspace(static_cast<unsigned char>(c))) compact.push_back(c);
        }
        if (compact.compare(0, 2, "q=") == 0 && std::strtod(compact.c_str() + 2, nullptr) <= 0.0)
            return false;
        return true;
    }
    return false;
}

// A name carrying a hash of its bytes (brindlemoor-0123456789ab.pack) never
// changes content, so it may be kept for good.
bool isContentNamed(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    size_t dash = name.rfind('-');
    size_t dot = name.find('.', dash == std::string::npos ? 0 : dash);
    // Eight hex digits at least are asked for between the last dash and the next dot, so
    // "app-1234567.js" with its seven does not pass.
    if (dash == std::string::npos || dot == std::string::npos || dot - dash - 1 < 8) return false;
    for (size_t i = dash + 1; i < dot; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
    }
    return true;
}

}  // namespace

// Compares names exactly, case included, and gives the first match.
std::string WebFiles::Reply::header(const std::string& name) const {
    for (const auto& entry : headers) {
        if (entry.first == name) return entry.second;
    }
    return "";
}

// The real root is fixed here. If the folder does not exist yet, it stays empty, and serve answers
// 404 for files even once the folder is there.
WebFiles::WebFiles(std::string root) : mRoot(std::move(root)), mRealRoot(realPath(mRoot)) {}

const char* WebFiles::contentType(const std::string& path) {
    const TypeEntry* entry = typeOf(path);
    return entry != nullptr ? entry->type : "application/octet-stream";
}

std::string WebFiles::resolve(const std::string& root, const std::string& path) {
    if (root.empty() || path.empty() || path[0] != '/') return "";
    if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return "";
    std::string relative = path == "/" ? std::string("/index.html") : path;
    // No segment may climb out, be empty or be hidden (".", "..", ".git").
    size_t start = 1;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        std::string segment = relative.substr(start, end - start);
        // An empty segment also refuses a trailing slash: for "/a/" the loop runs once more at the
        // end of the text and finds nothing. Only "/" itself stands for an index page.
        if (segment.empty() || segment[0] == '.') return "";
        start = end + 1;
    }
    return root + relative;
}

// Has to come before resolve, whose checks would not recognise ".." written as "%2e%2e".
bool WebFiles::decodePath(const std::string& raw, std::string& decoded) {
    return urlDecode(raw, BadEscape::REFUSE, decoded);
}

// WHOLE means the header is ignored, being malformed, in another unit or for several ranges;
// OUTSIDE means it is well formed but no byte of the file fits. first and last are both inclusive,
// and hold a usable range only when PART is returned.
WebFiles::Range WebFiles::parseRange(const std::string& header, long long size, long long& first,
                                     long long& last) {
    std::string spec;
    for (char c : header) {
        if (!std::isspace(static_cast<unsigned char>(c))) spec.push_back(c);
    }
    if (spec.compare(0, 6, "bytes=") != 0 || spec.find(',') != std::string::npos) return Range::WHOLE;
    spec.erase(0, 6);
    size_t dash = spec.find('-');
    if (dash == std::string::npos) return Range::WHOLE;
    std::string from = spec.substr(0, dash), to = spec.substr(dash + 1);
    if (from.empty()) {
        // The last N bytes.
        if (!isDigits(to)) return Range::WHOLE;
        long long count = std::stoll(to);
        if (count == 0 || size == 0) return Range::OUTSIDE;
        // More bytes than there are means all of them: "bytes=-500" of a 200-byte file gives 0 to
        // 199.
        first = std::max(0LL, size - count);
        last = size - 1;
        return Range::PART;
    }
    if (!isDigits(from) || (!to.empty() && !isDigits(to))) return Range::WHOLE;
    first = std::stoll(from);
    last = to.empty() ? size - 1 : std::min(std::stoll(to), size - 1);
    // Compares the end as sent, not the clamped one: "bytes=500-900" of a 100-byte file has last
    // at 99, yet it is a valid range past the end and must give OUTSIDE, not WHOLE.
    if (!to.empty() && std::stoll(to) < first) return Range::WHOLE;
    return first < size ? Range::PART : Range::OUTSIDE;
}

std::shared_ptr<const std::string> WebFiles::content(const std::string& path) const {
    struct stat st;
    if (!isRegularFile(path, st)) {
        return nullptr;
    }
    // The inode tells a file replaced by a rename from the old one, even if size and time are the
    // same.
    Version version{st.st_ino, st.st_size,
                    static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    // Held during the read as well, so that requests arriving together for one file read it once
    // and share the result.
    std::lock_guard<Mutex> lock(mMutex);
    // Adds an empty entry for a new path. Its weak pointer yields null, which leads to the read
    // below.
    Cached& cached = mCache[path];
    std::shared_ptr<const std::string> held = cached.content.lock();
    if (held && cached.version == version) {
        return held;
    }
    std::string body;
    if (!readFile(path, body)) {
        // Takes out the entry made above, or the outdated one, so a failed read leaves nothing
        // behind.
        mCache.erase(path);
        return nullptr;
    }
    held = std::make_shared<const std::string>(std::move(body));
    // The version was taken before the read, so a file written in between shows another version at
    // the next call and is read again.
    cached = {version, held};
    // Files no reply holds any more leave the list, so it stays as small as the page.
    if (mCache.size() > 64) {
        for (auto entry = mCache.begin(); entry != mCache.end();) {
            // The entry just stored survives this, since held still owns its content.
            entry = entry->second.content.expired() ? mCache.erase(entry) : std::next(entry);
        }
    }
    return held;
}

WebFiles::Reply WebFiles::serve(const Request& request) const {
    Reply reply;
    reply.headers.push_back({"X-Content-Type-Options", "nosniff"});
    if (request.method != "GET" && request.method != "HEAD") {
        reply.status = 405;
        reply.headers.push_back({"Allow", "GET, HEAD"});
        return reply;
    }
    std::string file = resolve(mRoot, request.path);
    struct stat st;
    // The file must lie inside the folder once links are followed.
    std::string real = file.empty() ? std::string() : realPath(file);
    // The added "/" keeps a neighbour out: with the root /srv/web, the file /srv/web-old/a would
    // otherwise match. All failures give the same 404, so the answer does not tell a refused path
    // from a missing file.
    if (file.empty() || mRealRoot.empty() || real.compare(0, mRealRoot.size() + 1, mRealRoot + "/") != 0 ||
        !isRegularFile(real, st)) {
        reply.status = 404;
        reply.headers.push_back({"Content-Type", "text/plain; charset=utf-8"});
        reply.body = "not found\n";
        return reply;
    }
    const TypeEntry* type = typeOf(file);
    // Taken before st_size may be replaced by that of a compressed copy; ranges are measured
    // against this value.
    const long long size = static_cast<long long>(st.st_size);
    const std::string identityTag = entityTag(st, "");
    // A range counts bytes of the file as stored, never of a compressed copy;
    // one asked of another version (If-Range) gets the whole file.
    bool isRange = request.method == "GET" && !request.range.empty() &&
                   (request.ifRange.empty() || request.ifRange == identityTag);
    std::string sent = real;
    std::string encoding;
    if (type != nullptr && type->isCompressible) {
        // Sent even when the plain file goes out, as a shared cache must know that another client
        // may get other bytes.
        reply.headers.push_back({"Vary", "Accept-Encoding"});
        struct stat packed;
        // br is tried first, so it wins over gzip whenever the client takes both, whatever their q
        // values.
        for (const char* coding : {"br", "gzip"}) {
            std::string candidate = real + (std::string(coding) == "br" ? ".br" : ".gz");
            // A copy older than the file is stale and ignored.
            if (!isRange && accepts(request.acceptEncoding, coding) && isRegularFile(candidate, packed) &&
                packed.st_mtime >= st.st_mtime) {
                sent = candidate;
                encoding = coding;
                // Only the size is replaced: the tag below joins the copy's size with the plain
                // file's modification time.
                st.st_size = packed.st_size;
                break;
            }
        }
    }
    const std::string tag = encoding.empty() ? identityTag : entityTag(st, encoding);
    reply.headers.push_back({"Content-Type", contentType(file)});
    reply.headers.push_back({"ETag", tag});
    // "no-cache" still lets a browser keep the file, but makes it ask again each time, which the
    // tag usually answers with a 304.
    reply.headers.push_back(
        {"Cache-Control", isContentNamed(file) ? "public, max-age=31536000, immutable" : "no-cache"});
    reply.headers.push_back({"Accept-Ranges", "bytes"});
    if (!encoding.empty()) reply.headers.push_back({"Content-Encoding", encoding});
    // Finds the tag anywhere in a list, also behind a weak "W/" mark. The closing quote is part of
    // the tag, so a plain tag does not match inside the longer one of a compressed copy.
    if (!request.ifNoneMatch.empty() && request.ifNoneMatch.find(tag) != std::string::npos) {
        reply.status = 304;
        return reply;
    }
    long long first = 0, last = 0;
    Range range = isRange ? parseRange(request.range, size, first, last) : Range::WHOLE;
    if (range == Range::OUTSIDE) {
        reply.status = 416;
        // The star stands for no range, and the size tells the client what it may ask for.
        reply.headers.push_back({"Content-Range", "bytes */" + std::to_string(size)});
        return reply;
    }
    reply.content = content(sent);
    // The file was there a moment ago, so failing now means that it vanished or cannot be read.
    if (!reply.content) {
        reply.status = 500;
        return reply;
    }
    if (range == Range::PART) {
        // A part is a view of the shared copy: a file changed meanwhile was
        // read whole again, and a part past its new end is cut to it.
        reply.offset = std::min(static_cast<size_t>(first), reply.content->size());
        // last is inclusive, hence the + 1: 100 to 199 is 100 bytes, or 50 if the file has since
        // shrunk to 150.
        reply.length = std::min(static_cast<size_t>(last - first + 1), reply.content->size() - reply.offset);
        reply.status = 206;
        reply.headers.push_back({"Content-Range", "bytes " + std::to_string(first) + "-" +
                                                      std::to_string(last) + "/" + std::to_string(size)});
        return reply;
    }
    reply.status = 200;
    return reply;
}

}  // namespace Server
