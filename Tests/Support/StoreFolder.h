/*
 * Gives a test a private directory for as long as one object lives: the constructor makes it, the
 * members build paths, list, read and write in it, and the destructor deletes the whole tree.
 * mPath carries the outcome of construction, and an empty one means that no directory was made.
 */
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A fresh folder under the temporary directory, removed with its contents.
namespace TestSupport {

class StoreFolder {
public:
    StoreFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/store-XXXXXX";
        // mkdtemp writes the chosen name over the six X in place, so it needs a writable,
        // null-terminated copy.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()) != nullptr) {
            mPath = buffer.data();
        }
    }
    ~StoreFolder() { removeTree(mPath); }

    const std::string& path() const { return mPath; }
    std::string file(const std::string& name) const { return mPath + "/" + name; }

    // Names come in directory order, not sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        if (DIR* dir = opendir(mPath.c_str())) {
            while (dirent* entry = readdir(dir)) {
                std::string name = entry->d_name;
                if (name != "." && name != "..") result.push_back(name);
            }
            closedir(dir);
        }
        return result;
    }

    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static void write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    static void removeTree(const std::string& path) {
        // A failed mkdtemp leaves the path empty, and the destructor then deletes nothing.
        if (path.empty()) return;
        struct stat st;
        // lstat looks at a link itself, so the link is removed and its target stays.
        if (lstat(path.c_str(), &st) != 0) return;
        if (S_ISDIR(st.st_mode)) {
            // Restores access to a locked folder, whose entries could not be listed or removed
            // otherwise.
            chmod(path.c_str(), 0700);
            if (DIR* dir = opendir(path.c_str())) {
                while (dirent* entry = readdir(dir)) {
                    std::string name = entry->d_name;
                    if (name != "." && name != "..") removeTree(path + "/" + name);
                }
                closedir(dir);
            }
            rmdir(path.c_str());
        } else {
            unlink(path.c_str());
        }
    }

private:
    std::string mPath;
};

}  // namespace TestSupport
