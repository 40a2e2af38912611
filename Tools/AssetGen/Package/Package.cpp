/*
 * Rebuilds the generated folders of a package: the old trees are deleted, then the picture, sound
 * and layout writers fill them again through one Package object. Canvases and samples are encoded
 * to bytes first, and each kind of file ends in writeBytes, which makes the folder, writes and
 * records the path. A failure clears a flag that is never set again while the run goes on, so one
 * bad file still fails the whole result.
 */
#include "AssetGen/Package/Package.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>

#include "AssetGen/Drawing/Canvas.h"
#include "AssetGen/Drawing/PngEncoder.h"
#include "AssetGen/Layouts/Layouts.h"
#include "AssetGen/Pictures/HeroPictures.h"
#include "AssetGen/Pictures/Pictures.h"
#include "AssetGen/Sound/OggEncoder.h"
#include "AssetGen/Sound/Sounds.h"

namespace AssetGen {

namespace {

// Fixed per file, so that the Ogg serial numbers never change between runs.
int serialOf(const std::string& path) {
    uint32_t h = 2166136261u;
    for (char c : path) {
        // Without the cast a signed char above 127 would be sign-extended and give another number
        // on another platform. The unsigned product simply wraps.
        h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    }
    // Dropping the top bit keeps the int from being negative.
    return static_cast<int>(h & 0x7FFFFFFF);
}

}  // namespace

Package::Package(std::string root) : mRoot(std::move(root)) {}

bool Package::writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::path full = std::filesystem::path(mRoot) / path;
    std::error_code error;
    std::filesystem::create_directories(full.parent_path(), error);
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Checked after close, because buffered bytes may fail only when flushed. A folder that could
    // not be created shows up here too, as a failed open.
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", full.string().c_str());
        mIsOk = false;
        return false;
    }
    mWrittenPaths.push_back(path);
    return true;
}

bool Package::writeText(const std::string& path, const std::string& text) {
    return writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

bool Package::writePng(const std::string& path, const Canvas& canvas) {
    std::vector<uint8_t> bytes;
    if (!PngEncoder::encode(canvas, &bytes)) {
        std::fprintf(stderr, "assetgen: cannot encode %s\n", path.c_str());
        mIsOk = false;
        return false;
    }
    // The key is the path exactly as passed, so getPictureSize needs the same spelling.
    mPictureSizes[path] = {canvas.getWidth(), canvas.getHeight()};
    return writeBytes(path, bytes);
}

bool Package::getPictureSize(const std::string& path, int* width, int* height) const {
    auto found = mPictureSizes.find(path);
    if (found == mPictureSizes.end()) {
        return false;
    }
    *width = found->second.first;
    *height = found->second.second;
    return true;
}

bool Package::writeOgg(const std::string& path, const std::vector<float>& samples, int sampleRate) {
    return writeOgg(path, samples, sampleRate, OggEncoder::QUALITY);
}

bool Package::writeOgg(const std::string& path, const std::vector<float>& samples, int sampleRate,
                       float quality) {
    std::vector<uint8_t> bytes;
    if (!OggEncoder::encode(samples, sampleRate, serialOf(path), &bytes, quality)) {
        std::fprintf(stderr, "assetgen: cannot encode %s\n", path.c_str());
        mIsOk = false;
        return false;
    }
    return writeBytes(path, bytes);
}

bool writeGamePackage(const std::string& root) {
    // Files the generator no longer writes must not linger in the package.
    std::error_code error;
    // A folder that does not exist yet, as on a first run, is no error for remove_all.
    std::filesystem::remove_all(std::filesystem::path(root) / "Ui", error);
    std::filesystem::remove_all(std::filesystem::path(root) / "Sounds", error);
    std::filesystem::remove_all(std::filesystem::path(root) / "Web", error);
    Package package(root);
    Pictures::write(&package);
    // Beside the game's files: the web page's own, which no host loads.
    HeroPictures::writeAppIcons(&package);
    Sounds::write(&package);
    Layouts::write(&package);
    return package.isOk();
}

}  // namespace AssetGen
