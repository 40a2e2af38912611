// Checks the pictures the desktop host drew of the game's screens (taken
// by the desktop.shot.* tests before this suite runs): each is a real
// picture, and the run shows the hero, a monster and the read-outs in the
// colours of the game package.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Engine/Base/AutoreleasePool.h"
#include "Engine/Base/Ref.h"
#include "Engine/Render/Texture.h"

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    Engine::Data pixels;  // RGBA rows from the top
    bool isLoaded() const { return width > 0 && height > 0; }
};

Picture loadPng(const std::string& path) {
    Picture picture;
    std::ifstream in(path, std::ios::binary);
    if (!in) return picture;
    Engine::Data bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Engine::Texture* texture = Engine::Texture::createWithPngData(bytes, path);
    if (texture == nullptr) return picture;
    picture.width = texture->getPixelsWide();
    picture.height = texture->getPixelsHigh();
    picture.pixels = texture->getPixels();
    // No director drains the pool here: drain it, or every picture stays allocated.
    Engine::AutoreleasePool::getInstance().clear();
    return picture;
}

struct Rgb {
    int r, g, b;
};

// The body colour of a package picture: its most frequent opaque colour
// that is neither grey nor an outline, so that it tells the picture apart.
Rgb bodyColour(const Picture& picture) {
    std::map<int, int> counts;
    for (size_t i = 0; i + 3 < picture.pixels.size(); i += 4) {
        const uint8_t* p = &picture.pixels[i];
        if (p[3] < 250) continue;
        const int hi = std::max({p[0], p[1], p[2]});
        const int lo = std::min({p[0], p[1], p[2]});
        if (hi - lo < 60 || hi < 60) continue;
        ++counts[(p[0] << 16) | (p[1] << 8) | p[2]];
    }
    int best = 0, bestCount = 0;
    for (const auto& entry : counts) {
        if (entry.second > bestCount) {
            best = entry.first;
            bestCount = entry.second;
        }
    }
    return Rgb{(best >> 16) & 255, (best >> 8) & 255, best & 255};
}

int countNear(const Picture& picture, const Rgb& colour, int tolerance) {
    int count = 0;
    for (size_t i = 0; i + 3 < picture.pixels.size(); i += 4) {
        const uint8_t* p = &picture.pixels[i];
        if (std::abs(p[0] - colour.r) <= tolerance && std::abs(p[1] - colour.g) <= tolerance &&
            std::abs(p[2] - colour.b) <= tolerance) {
            ++count;
        }
    }
    return count;
}

const std::string SHOTS = BRINDLEMOOR_SHOTS_DIR;
const std::string PACKAGE = BRINDLEMOOR_RESOURCES_DIR;

}  // namespace

TEST(ScreenshotTest, EveryScreenIsARealPicture) {
    for (const char* name : {"title", "select", "run", "result", "ranking"}) {
        Picture shot = loadPng(SHOTS + "/" + name + ".png");
        ASSERT_TRUE(shot.isLoaded()) << name << ": no picture at " << SHOTS;
        EXPECT_EQ(shot.width, 1280) << name;
        EXPECT_EQ(shot.height, 720) << name;
        // Not one flat colour, nor nearly so: count colours in coarse bins.
        std::map<int, int> bins;
        for (size_t i = 0; i + 3 < shot.pixels.size(); i += 4) {
            ++bins[((shot.pixels[i] >> 4) << 8) | ((shot.pixels[i + 1] >> 4) << 4) |
                   (shot.pixels[i + 2] >> 4)];
        }
        int largest = 0;
        for (const auto& bin : bins) largest = std::max(largest, bin.second);
        EXPECT_GT(bins.size(), 40u) << name;
        EXPECT_LT(largest, shot.width * shot.height * 6 / 10) << name;
    }
}

TEST(ScreenshotTest, TheRunShowsTheHeroAMonsterAndTheReadOuts) {
    Picture shot = loadPng(SHOTS + "/run.png");
    ASSERT_TRUE(shot.isLoaded());
    struct Part {
        const char* what;
        std::string picture;
    };
    const Part parts[] = {
        {"hero", "Ui/Image/animation/yuusya/01/run_a.png"},
        {"monster", "Ui/Image/animation/enemy/01/run_a.png"},
        {"life read-out", "Ui/Image/common/heart.png"},
        {"coin read-out", "Ui/Image/common/ico_coin.png"},
    };
    for (const Part& part : parts) {
        Picture picture = loadPng(PACKAGE + "/" + part.picture);
        ASSERT_TRUE(picture.isLoaded()) << part.picture;
        const Rgb colour = bodyColour(picture);
        EXPECT_GT(countNear(shot, colour, 10), 30)
            << part.what << ": colour (" << colour.r << ", " << colour.g << ", " << colour.b << ") of "
            << part.picture << " not in the run picture";
    }
}

// The window at 4:3 and at 20:9 (pictures taken under a virtual display by
// the desktop.shapes.* tests): the screens fill the whole width, so no
// column of the picture's left or right eighth is one flat colour (what a
// screen left in the design width, or cut off, shows there).
TEST(ScreenshotTest, ScreensFillTheWindowAtEveryShape) {
    const std::string windows = BRINDLEMOOR_SHAPE_WINDOWS;
    if (windows.empty()) GTEST_SKIP() << "no virtual display to take the pictures";
    size_t start = 0;
    while (start < windows.size()) {
        size_t comma = windows.find(',', start);
        if (comma == std::string::npos) comma = windows.size();
        const std::string window = windows.substr(start, comma - start);
        start = comma + 1;
        const int width = std::atoi(window.c_str());
        const int height = std::atoi(window.c_str() + window.find('x') + 1);
        for (const char* name : {"title", "select", "run", "ranking"}) {
            SCOPED_TRACE(window + " " + name);
            Picture shot = loadPng(SHOTS + "/" + window + "/" + name + ".png");
            ASSERT_TRUE(shot.isLoaded()) << "no picture";
            EXPECT_EQ(shot.width, width);
            EXPECT_EQ(shot.height, height);
            std::vector<int> flat;
            for (int x = 0; x < shot.width; ++x) {
                if (x >= shot.width / 8 && x < shot.width - shot.width / 8) continue;
                int low[3] = {255, 255, 255};
                int high[3] = {0, 0, 0};
                for (int y = 0; y < shot.height; ++y) {
                    const uint8_t* p = &shot.pixels[(static_cast<size_t>(y) * shot.width + x) * 4];
                    for (int c = 0; c < 3; ++c) {
                        low[c] = std::min(low[c], static_cast<int>(p[c]));
                        high[c] = std::max(high[c], static_cast<int>(p[c]));
                    }
                }
                if (high[0] - low[0] <= 4 && high[1] - low[1] <= 4 && high[2] - low[2] <= 4)
                    flat.push_back(x);
            }
            EXPECT_TRUE(flat.empty()) << flat.size() << " flat columns, the first at x " << flat.front();
        }
    }
}
