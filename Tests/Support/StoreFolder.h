#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Support/TempDir.h"

// A fresh save folder under the temporary directory, removed with its
// contents, and the file reading and writing the store's tests share.
namespace TestSupport {

class StoreFolder : public TempDir {
public:
    StoreFolder() : TempDir("store") {}

    std::vector<std::string> names() const {
        std::vector<std::string> result;
        if (DIR* dir = opendir(path().c_str())) {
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
};

}  // namespace TestSupport
