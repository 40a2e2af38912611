#include "AssetGen/Pictures/MenuPictures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "AssetGen/Drawing/Canvas.h"
#include "AssetGen/Package/Package.h"

namespace AssetGen {

namespace {

const char* const DIR = "Ui/Image/menu/";

// A soft cloud of overlapping circles, its base at (x, y).
void cloud(Canvas* c, float x, float y, float s) {
    Rgba shade = withAlpha(rgb(200, 224, 246), 255);
    Rgba white = rgb(255, 255, 255);
    c->fillEllipse(x, y + 2, 60 * s, 16 * s, shade);
    c->fillCircle(x - 30 * s, y - 8 * s, 22 * s, white);
    c->fillCircle(x + 4 * s, y - 20 * s, 30 * s, white);
    c->fillCircle(x + 36 * s, y - 8 * s, 20 * s, white);
    c->fillEllipse(x, y - 4 * s, 60 * s, 14 * s, white);
}

// Rolling hills: everything below the curve y = base + amplitude * sin(...).
void hills(Canvas* c, float base, float amplitude, float period, float phase, Rgba top, Rgba bottom) {
    float h = static_cast<float>(c->getHeight());
    c->fillShaded(
        0, base - amplitude - 2, static_cast<float>(c->getWidth()), h,
        [=](float x, float y) { return (base + amplitude * std::sin(x / period + phase)) - y; },
        [=](float, float y) {
            return mix(top, bottom, std::clamp((y - base + amplitude) / (h - base + amplitude), 0.0f, 1.0f));
        });
}

// The backdrop of every menu screen, at the full design size (stretching a
// smaller one shows seams on some renderers): sky, clouds and two rows of hills.
void writeBackdrop(Package* package) {
    const float k = 3;
    Canvas c(1704, 960);
    c.fillVerticalGradient(0, 0, 1704, 960, rgb(110, 186, 240), rgb(214, 238, 250));
    cloud(&c, 90 * k, 70 * k, 0.8f * k);
    cloud(&c, 300 * k, 44 * k, 0.6f * k);
    cloud(&c, 470 * k, 96 * k, 0.9f * k);
    hills(&c, 238 * k, 14 * k, 60 * k, 0.5f, rgb(150, 210, 120), rgb(110, 180, 90));
    hills(&c, 270 * k, 10 * k, 44 * k, 2.0f, rgb(104, 184, 82), rgb(70, 150, 64));
    package->writePng(std::string(DIR) + "bg_menu.png", c);
}

void writeShadow(Package* package) {
    Canvas c(220, 48);
    c.fillShaded(
        0, 0, 220, 48,
        [](float x, float y) {
            float u = (x - 110) / 106;
            float v = (y - 24) / 20;
            return (std::sqrt(u * u + v * v) - 1) * 20;
        },
        [](float x, float y) {
            float u = (x - 110) / 106;
            float v = (y - 24) / 20;
            float k = 1 - std::min(1.0f, std::sqrt(u * u + v * v));
            return withAlpha(rgb(30, 50, 20), static_cast<int>(40 + 80 * k));
        });
    package->writePng(std::string(DIR) + "shadow.png", c);
}

}  // namespace

void MenuPictures::write(Package* package) {
    writeBackdrop(package);
    writeShadow(package);
}

}  // namespace AssetGen
