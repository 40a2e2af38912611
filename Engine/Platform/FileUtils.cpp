/*
 * Turns file names into paths that exist on disk and reads the files whole. Both readers go
 * through readWhole, which resolves the name with fullPathForFilename, and that repeats findNow
 * for as long as the arrival wait allows. Search paths and resource root are shared state read at
 * each lookup, so changing them affects later calls at once.
 */
#include "Engine/Platform/FileUtils.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "Engine/Base/Log.h"

namespace Engine {

namespace {
bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Adds a slash only where a lacks one: "res" and "res/" with "a.png" both give "res/a.png".
std::string joinPath(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (a.back() == '/') return a + b;
    return a + "/" + b;
}
}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() : mResourceRoot("."), mWritablePath(".") {}

void FileUtils::setResourceRoot(const std::string& root) { mResourceRoot = root; }

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front) {
        mSearchPaths.insert(mSearchPaths.begin(), path);
    } else {
        mSearchPaths.push_back(path);
    }
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) { mSearchPaths = paths; }

// The wait runs after a failed search, so a file already present costs no wait. An empty name
// never waits, as it could never be found. isFileExist comes through here too and can therefore
// wait as well.
std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    std::string found = findNow(filename);
    while (found.empty() && !filename.empty() && mArrivalWait && mArrivalWait(filename))
        found = findNow(filename);
    return found;
}

std::string FileUtils::findNow(const std::string& filename) const {
    if (filename.empty()) return "";
    if (filename[0] == '/') {
        return isRegularFile(filename) ? filename : "";
    }
    // List order decides which of two equally named files wins; the bare resource root is tried
    // last. With root "res" and search path "hd", "a.png" is tried as "res/hd/a.png", then
    // "res/a.png".
    for (const std::string& searchPath : mSearchPaths) {
        std::string base =
            (!searchPath.empty() && searchPath[0] == '/') ? searchPath : joinPath(mResourceRoot, searchPath);
        std::string candidate = joinPath(base, filename);
        if (isRegularFile(candidate)) return candidate;
    }
    std::string candidate = joinPath(mResourceRoot, filename);
    return isRegularFile(candidate) ? candidate : "";
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::readWhole(const std::string& filename, std::string& out) const {
    std::string path = fullPathForFilename(filename);
    if (path.empty()) {
        Log::write(Log::Priority::ERROR, Log::DEFAULT_TAG, "file not found: %s", filename.c_str());
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::write(Log::Priority::ERROR, Log::DEFAULT_TAG, "cannot open file: %s", path.c_str());
        return false;
    }
    // out is assigned after the read, so the failure returns above leave the caller's string
    // untouched.
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string text;
    readWhole(filename, text);
    return text;
}

Data FileUtils::getDataFromFile(const std::string& filename) const {
    std::string text;
    if (!readWhole(filename, text)) return {};
    return Data(text.begin(), text.end());
}

void FileUtils::setWritablePath(const std::string& path) { mWritablePath = path; }

}  // namespace Engine
