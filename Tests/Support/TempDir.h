#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace TestSupport {

// A fresh folder of its own under $TMPDIR (the system's temporary folder
// when unset), removed with everything in it when it goes, so that tests run
// side by side never share files and leave none behind.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "brindlemoor") {
        std::error_code error;
        std::filesystem::path base = std::filesystem::temp_directory_path(error);
        if (error) base = "/tmp";
        std::string pattern = (base / (prefix + "-XXXXXX")).string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()) != nullptr) {
            mPath = buffer.data();
        }
    }
    ~TempDir() { removeTree(mPath); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Empty when the folder could not be made.
    const std::string& path() const { return mPath; }
    std::string file(const std::string& name) const { return mPath + "/" + name; }

    // Removes a file or a folder with its contents, read-only folders too
    // (tests take the write permission away to make storage fail).
    static void removeTree(const std::string& path) {
        if (path.empty()) return;
        std::error_code error;
        if (std::filesystem::is_directory(std::filesystem::symlink_status(path, error))) {
            ::chmod(path.c_str(), 0700);
            std::vector<std::string> entries;
            for (std::filesystem::directory_iterator it(path, error), end; !error && it != end;
                 it.increment(error)) {
                entries.push_back(it->path().string());
            }
            for (const std::string& entry : entries) removeTree(entry);
        }
        std::filesystem::remove(path, error);
    }

private:
    std::string mPath;
};

}  // namespace TestSupport
