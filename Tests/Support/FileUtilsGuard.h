#pragma once

#include <string>
#include <vector>

#include "Engine/Platform/FileUtils.h"

namespace TestSupport {

// Keeps the file system singleton's resource root, search paths and writable
// path while it lives, and puts them back when it goes, so that a test that
// points the engine at its own files leaves nothing behind for the next.
class FileUtilsGuard {
public:
    FileUtilsGuard()
        : mRoot(files().getResourceRoot()),
          mSearchPaths(files().getSearchPaths()),
          mWritablePath(files().getWritablePath()) {}
    ~FileUtilsGuard() {
        files().setResourceRoot(mRoot);
        files().setSearchPaths(mSearchPaths);
        files().setWritablePath(mWritablePath);
    }

    FileUtilsGuard(const FileUtilsGuard&) = delete;
    FileUtilsGuard& operator=(const FileUtilsGuard&) = delete;

private:
    static Engine::FileUtils& files() { return Engine::FileUtils::getInstance(); }

    std::string mRoot;
    std::vector<std::string> mSearchPaths;
    std::string mWritablePath;
};

}  // namespace TestSupport
