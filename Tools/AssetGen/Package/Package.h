#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace AssetGen {

class Canvas;

// The output folder of one generator run: every file is written below it by
// its package path ("Ui/Image/common/ico_coin.png").
class Package {
public:
    explicit Package(std::string root);

    // Each returns false (after a message on stderr) when the file cannot be written.
    bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
    bool writeText(const std::string& path, const std::string& text);
    bool writePng(const std::string& path, const Canvas& canvas);
    bool writeOgg(const std::string& path, const std::vector<float>& samples, int sampleRate);
    bool writeOgg(const std::string& path, const std::vector<float>& samples, int sampleRate, float quality);

    // Size in pixels of a picture written earlier in this run; false if none.
    bool getPictureSize(const std::string& path, int* width, int* height) const;
    const std::vector<std::string>& getWrittenPaths() const { return mWrittenPaths; }
    bool isOk() const { return mIsOk; }

private:
    std::string mRoot;
    std::vector<std::string> mWrittenPaths;
    std::map<std::string, std::pair<int, int>> mPictureSizes;
    bool mIsOk = true;
};

// Writes the whole game package below root. Returns false if a file failed.
bool writeGamePackage(const std::string& root);

}  // namespace AssetGen
