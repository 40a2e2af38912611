#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Engine/Base/Types.h"

namespace Engine {

// Finds files through an ordered list of search paths (each relative to the
// resource root unless absolute) and reads them whole.
class FileUtils {
public:
    static FileUtils& getInstance();

    // Root that relative search paths and file names are resolved against.
    void setResourceRoot(const std::string& root);
    const std::string& getResourceRoot() const { return mResourceRoot; }

    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return mSearchPaths; }

    // Full path of the first existing match, or "" when there is none.
    // An absolute path is returned as it is when the file exists. While files
    // still arrive (a web page's package), a name not found is looked for
    // again after each call of the arrival wait (given the name), for as long
    // as it returns true.
    std::string fullPathForFilename(const std::string& filename) const;
    void setArrivalWait(std::function<bool(const std::string&)> wait) { mArrivalWait = std::move(wait); }
    bool isFileExist(const std::string& filename) const;

    // Whole file as text / bytes; empty when missing (with a log line).
    std::string getStringFromFile(const std::string& filename) const;
    Data getDataFromFile(const std::string& filename) const;

    // Folder for the save data, the cookie file and other writable files.
    void setWritablePath(const std::string& path);
    const std::string& getWritablePath() const { return mWritablePath; }

private:
    FileUtils();
    bool readWhole(const std::string& filename, std::string& out) const;
    std::string findNow(const std::string& filename) const;

    std::string mResourceRoot;
    std::vector<std::string> mSearchPaths;
    std::string mWritablePath;
    std::function<bool(const std::string&)> mArrivalWait;
};

}  // namespace Engine
