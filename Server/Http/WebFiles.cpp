#include "Server/Http/WebFiles.h"

#include <sys/stat.h>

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

const TypeEntry* typeOf(const std::string& path) {
    for (const TypeEntry& entry : TYPES) {
        if (endsWith(path, entry.extension)) return &entry;
    }
    return nullptr;
}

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
    data << file.rdbuf();
    body = data.str();
    return static_cast<bool>(file) || file.eof();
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
    if (dash == std::string::npos || dot == std::string::npos || dot - dash - 1 < 8) return false;
    for (size_t i = dash + 1; i < dot; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
    }
    return true;
}

}  // namespace

std::string WebFiles::Reply::header(const std::string& name) const {
    for (const auto& entry : headers) {
        if (entry.first == name) return entry.second;
    }
    return "";
}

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
        if (segment.empty() || segment[0] == '.') return "";
        start = end + 1;
    }
    return root + relative;
}

bool WebFiles::decodePath(const std::string& raw, std::string& decoded) {
    return urlDecode(raw, BadEscape::REFUSE, decoded);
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
    if (file.empty() || mRealRoot.empty() || real.compare(0, mRealRoot.size() + 1, mRealRoot + "/") != 0 ||
        !isRegularFile(real, st)) {
        reply.status = 404;
        reply.headers.push_back({"Content-Type", "text/plain; charset=utf-8"});
        reply.body = "not found\n";
        return reply;
    }
    const TypeEntry* type = typeOf(file);
    std::string sent = real;
    std::string encoding;
    if (type != nullptr && type->isCompressible) {
        reply.headers.push_back({"Vary", "Accept-Encoding"});
        struct stat packed;
        for (const char* coding : {"br", "gzip"}) {
            std::string candidate = real + (std::string(coding) == "br" ? ".br" : ".gz");
            // A copy older than the file is stale and ignored.
            if (accepts(request.acceptEncoding, coding) && isRegularFile(candidate, packed) &&
                packed.st_mtime >= st.st_mtime) {
                sent = candidate;
                encoding = coding;
                st.st_size = packed.st_size;
                break;
            }
        }
    }
    std::ostringstream tag;
    tag << '"' << std::hex << static_cast<long long>(st.st_size) << '-'
        << static_cast<long long>(st.st_mtime);
    if (!encoding.empty()) tag << '-' << encoding;
    tag << '"';
    reply.headers.push_back({"Content-Type", contentType(file)});
    reply.headers.push_back({"ETag", tag.str()});
    reply.headers.push_back(
        {"Cache-Control", isContentNamed(file) ? "public, max-age=31536000, immutable" : "no-cache"});
    if (!encoding.empty()) reply.headers.push_back({"Content-Encoding", encoding});
    if (!request.ifNoneMatch.empty() && request.ifNoneMatch.find(tag.str()) != std::string::npos) {
        reply.status = 304;
        return reply;
    }
    if (!readFile(sent, reply.body)) {
        reply.status = 500;
        reply.body.clear();
        return reply;
    }
    reply.status = 200;
    return reply;
}

}  // namespace Server
