#pragma once

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace Fuzz {

// A folder of the run's own, in memory where the machine has /dev/shm (a
// target writes files for each input), emptied between inputs.
class ScratchFolder {
public:
    ScratchFolder() {
        const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/fuzz-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()) != nullptr) mPath = buffer.data();
    }
    ~ScratchFolder() {
        empty();
        ::rmdir(mPath.c_str());
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return mPath; }

    // Removes the files of the folder (it holds no subfolders).
    void empty() const {
        DIR* dir = ::opendir(mPath.c_str());
        if (dir == nullptr) return;
        while (dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") ::unlink((mPath + "/" + name).c_str());
        }
        ::closedir(dir);
    }

private:
    std::string mPath;
};

}  // namespace Fuzz
