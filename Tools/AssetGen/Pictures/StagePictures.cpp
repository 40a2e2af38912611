/*
 * Paints the platform pieces and scrolling backgrounds of two landscapes and writes them to the
 * package as PNG files. Block pieces start from a signed-distance silhouette filled by a colour
 * function, then get stones, plants and other details on top. A background is painted back to
 * front on one tall canvas, sky, then sun, moon, stars or clouds, then hills, and only afterwards
 * cut into two files. Neighbouring pictures fit together because the surface and ridge waves are
 * zero at both picture edges. Seeds are built from landscape, piece, time or picture number, so a
 * change in the number or order of random draws alters whatever is drawn later from the same
 * generator.
 */
#include "AssetGen/Pictures/StagePictures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AssetGen/Drawing/Canvas.h"
#include "AssetGen/Drawing/Random.h"
#include "AssetGen/Package/Package.h"

namespace AssetGen {

namespace {

const float PI = 3.14159265f;

// Block pieces: the game scales a block so that its end piece is 960 high and
// puts the walking surface 520 above the block's foot, so in these 480-pixel
// pieces the surface is 260 pixels above the bottom edge. The top 220 pixels
// hold only grass and small things standing on the ground.
const int PIECE_HEIGHT = 480;
// Measured downwards from the top of the picture: 480 - 260 = 220. Things standing on the ground
// therefore subtract their height from it.
const float SURFACE_Y = 220.0f;
const int END_WIDTH = 120;
const int MIDDLE_WIDTH = 360;

// Background panels: the game scales a panel so that its bottom picture is
// 800 wide (here by 2); a stage scrolls it by about 1100 of its 3200, and the
// camera may rise by about 800 over a double jump, so the two pictures
// together are 2040 high. With the camera at rest the land's surface shows
// 260 pixels above the panel's foot.
const int BACK_WIDTH = 400;
const int BACK_BOTTOM_HEIGHT = 480;
const int BACK_TOP_HEIGHT = 540;
const int BACK_HEIGHT = BACK_BOTTOM_HEIGHT + BACK_TOP_HEIGHT;

// The numeric values of Kind and Time enter the background seeds, so reordering the enumerators
// changes the pictures.
enum class Kind { FOREST, WILD_LAND };
enum class Time { MORNING, EVENING, NIGHT };

// The result ends in a slash because callers append file names or a subfolder directly.
const char* kindDir(Kind kind) {
    return kind == Kind::FOREST ? "Ui/Image/gameplay/stage/forest/" : "Ui/Image/gameplay/stage/wild_land/";
}

const char* timeWord(Time time) {
    switch (time) {
        case Time::MORNING:
            return "morning";
        case Time::EVENING:
            return "evening";
        case Time::NIGHT:
            return "night";
    }
    return "morning";
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// A wave that is 0 at both ends of a piece, so that any two pieces join.
float edgeWave(float x, float width, float amplitude, int waves) {
    // The count is in half periods: 2 gives one full swing up and down, 3 gives one and a half. It
    // must be a whole number, or the sine is not zero at x == width and the joint shows a step.
    return amplitude * std::sin(PI * static_cast<float>(waves) * x / width);
}

// ---------------------------------------------------------------- blocks

enum class Piece { START, MIDDLE, END };

// Filled by position in groundOf, so the order of the fields must match the order of the values
// there.
struct Ground {
    Rgba top;      // surface layer (grass, sand)
    Rgba topDark;  // its lower edge
    Rgba soil;     // earth just below
    Rgba deep;     // earth at the bottom
    Rgba band;     // strata
    Rgba stone;
    float topDepth;  // thickness of the surface layer
};

Ground groundOf(Kind kind) {
    if (kind == Kind::FOREST) {
        return {rgb(116, 200, 74),
                rgb(62, 140, 52),
                rgb(150, 100, 58),
                rgb(92, 58, 36),
                rgb(128, 84, 48),
                rgb(170, 160, 150),
                34};
    }
    return {rgb(236, 196, 120),
            rgb(196, 140, 76),
            rgb(206, 116, 66),
            rgb(136, 64, 40),
            rgb(178, 92, 52),
            rgb(160, 120, 96),
            20};
}

// The silhouette's signed distance (negative inside) of a piece of the given width.
float pieceDistance(Piece piece, int width, float x, float y) {
    float w = static_cast<float>(width);
    // With amplitude 3 the surface runs between y = 217 and y = 223 and is exactly 220 at both
    // edges.
    float surface = SURFACE_Y - edgeWave(x, w, 3.0f, 2);
    // Positive above the surface and negative below it. This is a vertical distance, close enough
    // to the true one because the wave is so shallow.
    float d = surface - y;
    if (piece == Piece::MIDDLE) {
        return d;
    }
    // The end of the platform: a rounded corner and a side that leans in a
    // little towards the bottom. START pieces end on the left.
    float ex = piece == Piece::START ? x : w - x;
    // At the bottom edge this is (480 - 220) * 0.08 = 20.8, so the side moves in from 14 pixels to
    // about 35. Above the surface it would be negative, hence the max with 0 below.
    float lean = (y - SURFACE_Y) * 0.08f;
    float side = 14.0f + std::max(0.0f, lean);
    // Taking the larger distance keeps only what lies inside both shapes. The rectangle is twice
    // the piece's size, so its far side and lower corners fall outside the picture and only one
    // rounded corner shows; the inner edge stays straight to meet the next piece.
    return std::max(d, distanceRoundRect(ex, y, side, SURFACE_Y, w * 2, PIECE_HEIGHT * 2, 34.0f));
}

Rgba groundColour(const Ground& g, Kind kind, int width, float x, float y) {
    float w = static_cast<float>(width);
    float depth = y - SURFACE_Y;
    // The lower edge of the surface layer waves by 6 pixels, from 28 to 40 deep in the forest, and
    // returns to topDepth at the piece's edges.
    float topEdge = g.topDepth + edgeWave(x, w, 6.0f, 3);
    if (depth < topEdge) {
        // Depth can be slightly negative where the surface wave rises above SURFACE_Y; the clamp
        // keeps the mix at its lightest colour there.
        Rgba c = mix(lighter(g.top, 0.15f), g.top, clamp01(depth / topEdge));
        if (depth < 5.0f) {
            c = lighter(c, 0.25f);
        }
        // Tested last so that the dark rim, the lowest 6 pixels of the layer, replaces the
        // gradient.
        if (depth > topEdge - 6.0f) {
            c = g.topDark;
        }
        return c;
    }
    // Runs from 0 just under the surface layer to 1 at the bottom edge, whatever the layer's depth
    // at this x.
    float t = clamp01((depth - topEdge) / (PIECE_HEIGHT - SURFACE_Y - topEdge));
    Rgba c = mix(g.soil, g.deep, t);
    // Strata: wavy bands, the same at every piece edge.
    float bandPhase = (depth + edgeWave(x, w, 8.0f, 2)) / (kind == Kind::FOREST ? 62.0f : 40.0f);
    // The fraction of the phase repeats once per band. In the forest, 0.12 of 62 pixels gives thin
    // lines of about 7; in the wild land, 0.35 of 40 gives stripes of 14.
    float band = bandPhase - std::floor(bandPhase);
    if (band < (kind == Kind::FOREST ? 0.12f : 0.35f)) {
        c = mix(c, g.band, kind == Kind::FOREST ? 0.6f : 0.5f);
    }
    // Shade towards the bottom so the platforms look like they float.
    return mix(c, darker(g.deep, 0.3f), clamp01((depth - 150.0f) / 200.0f) * 0.5f);
}

void drawStones(Canvas* c, const Ground& g, int width, Random* random, int count) {
    for (int i = 0; i < count; ++i) {
        // The radius is drawn first because the x range depends on it. The widest stone reaches 13
        // * 1.3 = 16.9 sideways and its centre keeps 13 + 6 = 19 from the edge, so no stone is cut
        // at a joint.
        float r = random->range(5, 13);
        float x = random->range(r + 6, width - r - 6);
        // Keeps stone centres at least 24 pixels below the nominal surface layer: from y = 278 in
        // the forest, down to 450.
        float y = random->range(SURFACE_Y + g.topDepth + 24, PIECE_HEIGHT - 30.0f);
        c->fillEllipse(x, y + 2, r * 1.3f, r, darker(g.deep, 0.2f));
        c->fillEllipse(x, y, r * 1.3f, r * 0.9f, g.stone);
        c->fillEllipse(x - r * 0.3f, y - r * 0.3f, r * 0.5f, r * 0.3f, lighter(g.stone, 0.3f));
    }
}

void drawGrassBlades(Canvas* c, int width, Random* random, int count, Rgba colour) {
    for (int i = 0; i < count; ++i) {
        // With a lean of at most 4, the tip stays at least 6 pixels from the piece's edge, so
        // blades are not cut where two pieces meet.
        float x = random->range(10, width - 10.0f);
        float h = random->range(6, 14);
        float lean = random->range(-4, 4);
        // Starts 2 pixels below the surface line so that the blade's foot sinks into the grass.
        c->strokeLine(x, SURFACE_Y + 2, x + lean, SURFACE_Y - h, 3, colour);
    }
}

void drawFlower(Canvas* c, float x, Rgba petal) {
    c->strokeLine(x, SURFACE_Y + 1, x, SURFACE_Y - 16, 3, rgb(62, 140, 52));
    for (int k = 0; k < 5; ++k) {
        // Petals are 72 degrees apart. PI makes the product a float before the division by 5, so
        // no fraction is lost.
        float a = k * 2 * PI / 5;
        c->fillCircle(x + std::cos(a) * 5, SURFACE_Y - 18 + std::sin(a) * 5, 4, petal);
    }
    c->fillCircle(x, SURFACE_Y - 18, 3, rgb(250, 220, 80));
}

void drawMushroom(Canvas* c, float x) {
    c->fillRoundRect(x - 6, SURFACE_Y - 22, 12, 24, 5, rgb(250, 240, 220));
    // The dark ellipse is 2 pixels larger each way than the red cap drawn over it, which leaves an
    // outline.
    c->fillEllipse(x, SURFACE_Y - 24, 20, 13, rgb(70, 40, 40));
    c->fillEllipse(x, SURFACE_Y - 25, 18, 11, rgb(226, 70, 60));
    c->fillCircle(x - 8, SURFACE_Y - 27, 3, rgb(255, 255, 255));
    c->fillCircle(x + 6, SURFACE_Y - 30, 3.5f, rgb(255, 255, 255));
}

void drawBush(Canvas* c, float x) {
    Rgba leaf = rgb(70, 160, 70);
    // All three dark circles come before the green ones. Each is 3 pixels larger, so the outline
    // runs round the whole bush and not between its parts.
    c->fillCircle(x - 22, SURFACE_Y - 10, 20, darker(leaf, 0.35f));
    c->fillCircle(x + 22, SURFACE_Y - 10, 20, darker(leaf, 0.35f));
    c->fillCircle(x, SURFACE_Y - 22, 26, darker(leaf, 0.35f));
    c->fillCircle(x - 22, SURFACE_Y - 12, 17, leaf);
    c->fillCircle(x + 22, SURFACE_Y - 12, 17, leaf);
    c->fillCircle(x, SURFACE_Y - 24, 23, leaf);
    c->fillCircle(x - 6, SURFACE_Y - 32, 8, lighter(leaf, 0.3f));
}

void drawCactus(Canvas* c, float x, float height) {
    Rgba green = rgb(90, 160, 80);
    Rgba dark = darker(green, 0.4f);
    // The outline comes from a wide dark stroke under a narrower green one: (17 - 12) / 2 = 2.5
    // pixels on each side of the trunk.
    c->strokeLine(x, SURFACE_Y + 2, x, SURFACE_Y - height, 17, dark);
    c->strokeLine(x, SURFACE_Y + 2, x, SURFACE_Y - height, 12, green);
    // The arm starts on the trunk's centre line, so the green stroke that follows merges with the
    // trunk. For a height of 70 it leaves at 31.5 above the ground and ends at 52.5.
    c->strokePolyline({{x, SURFACE_Y - height * 0.45f},
                       {x - 16, SURFACE_Y - height * 0.45f},
                       {x - 16, SURFACE_Y - height * 0.75f}},
                      9, dark);
    c->strokePolyline({{x, SURFACE_Y - height * 0.45f},
                       {x - 16, SURFACE_Y - height * 0.45f},
                       {x - 16, SURFACE_Y - height * 0.75f}},
                      5, green);
    c->strokeLine(x - 2, SURFACE_Y - 4, x - 2, SURFACE_Y - height + 4, 2, lighter(green, 0.3f));
}

void drawRock(Canvas* c, float x, float r, Rgba colour) {
    // The centre is lower than the half height, so the rock sinks into the ground: for r = 18 it
    // is 8.1 above the surface with a half height of 14.4, leaving 6.3 below.
    c->fillEllipse(x, SURFACE_Y - r * 0.45f, r * 1.3f, r * 0.8f, darker(colour, 0.35f));
    c->fillEllipse(x - 2, SURFACE_Y - r * 0.55f, r * 1.15f, r * 0.65f, colour);
    c->fillEllipse(x - r * 0.4f, SURFACE_Y - r * 0.8f, r * 0.4f, r * 0.2f, lighter(colour, 0.3f));
}

void drawBone(Canvas* c, float x) {
    Rgba bone = rgb(246, 236, 214);
    c->strokeLine(x - 14, SURFACE_Y - 4, x + 14, SURFACE_Y - 8, 5, bone);
    for (float e : {-14.0f, 14.0f}) {
        // Follows the tilted shaft: the left knobs centre on SURFACE_Y - 4 and the right ones on
        // SURFACE_Y - 8, the heights of the line's two ends.
        float y = SURFACE_Y - 6 + (e > 0 ? -2.0f : 2.0f);
        c->fillCircle(x + e, y - 3, 4, bone);
        c->fillCircle(x + e, y + 3, 4, bone);
    }
}

Canvas drawPiece(Kind kind, Piece piece, int index) {
    int width = piece == Piece::MIDDLE ? MIDDLE_WIDTH : END_WIDTH;
    Canvas c(width, PIECE_HEIGHT);
    Ground g = groundOf(kind);
    c.fillShaded(
        0, 0, static_cast<float>(width), static_cast<float>(PIECE_HEIGHT),
        [=](float x, float y) { return pieceDistance(piece, width, x, y); },
        [&](float x, float y) { return groundColour(g, kind, width, x, y); });
    // Indices 0 to 4 give seeds 100 to 104 for the forest and 200 to 204 for the wild land, so no
    // two pieces share one.
    Random random(static_cast<uint64_t>(kind == Kind::FOREST ? 100 : 200) + static_cast<uint64_t>(index));
    // On end pieces, plants keep 30 pixels away from the outer side, where the corner is rounded
    // and the surface falls away.
    float from = piece == Piece::START ? 30.0f : 0.0f;
    float to = piece == Piece::END ? width - 30.0f : static_cast<float>(width);
    // Stones use the generator first. Another stone count would also move the grass blades or dry
    // tufts that follow.
    drawStones(&c, g, width, &random, piece == Piece::MIDDLE ? 7 : 2);
    if (kind == Kind::FOREST) {
        // Blades go on a canvas of their own so that they can be cut off at from and to before
        // being blended over the finished ground.
        Canvas blades(width, PIECE_HEIGHT);
        drawGrassBlades(&blades, width, &random, piece == Piece::MIDDLE ? 26 : 8, rgb(96, 184, 64));
        // Blades stand only where the grass is.
        for (int y = 0; y < PIECE_HEIGHT; ++y) {
            for (int x = 0; x < width; ++x) {
                if (x >= from && x <= to) {
                    Rgba p = blades.get(x, y);
                    if (p.a > 0) {
                        c.blend(x, y, p, 1.0f);
                    }
                }
            }
        }
        // Large decorations stand only on middle pieces, at fixed positions far enough from the
        // edges to stay whole; the index picks the set.
        if (piece == Piece::MIDDLE) {
            if (index == 1) {
                drawFlower(&c, 90, rgb(250, 120, 160));
                drawFlower(&c, 118, rgb(255, 255, 255));
                drawFlower(&c, 250, rgb(250, 200, 60));
            } else if (index == 2) {
                drawBush(&c, 200);
                drawFlower(&c, 60, rgb(160, 140, 250));
            } else {
                drawMushroom(&c, 120);
                drawMushroom(&c, 146);
                drawFlower(&c, 290, rgb(250, 120, 160));
            }
        }
    } else {
        if (piece == Piece::MIDDLE) {
            if (index == 1) {
                drawRock(&c, 110, 18, rgb(190, 130, 90));
                drawRock(&c, 140, 10, rgb(190, 130, 90));
            } else if (index == 2) {
                drawBone(&c, 120);
                drawRock(&c, 270, 14, rgb(170, 120, 90));
            } else {
                drawCactus(&c, 200, 70);
                drawRock(&c, 80, 12, rgb(190, 130, 90));
            }
        }
        // Dry tufts.
        for (int i = 0; i < (piece == Piece::MIDDLE ? 5 : 1); ++i) {
            // The outer stalks spread 6 pixels, so the margin of 12 leaves room for them. On a
            // START piece the tuft stands between x = 42 and x = 108.
            float x = random.range(from + 12, to - 12);
            for (int k = -1; k <= 1; ++k) {
                // The middle stalk is 10 high and the two outer ones 7, all from one foot.
                c.strokeLine(x, SURFACE_Y + 1, x + k * 6.0f, SURFACE_Y - 10 + std::abs(k) * 3.0f, 2.5f,
                             rgb(170, 150, 70));
            }
        }
    }
    return c;
}

void writeBlocks(Package* package, Kind kind) {
    const std::string dir = kindDir(kind);
    package->writePng(dir + "cross_start.png", drawPiece(kind, Piece::START, 0));
    package->writePng(dir + "cross_end.png", drawPiece(kind, Piece::END, 4));
    // The number in the file name is also the index that selects the seed and the decorations.
    for (int i = 1; i <= 3; ++i) {
        package->writePng(dir + "stage0" + std::to_string(i) + ".png", drawPiece(kind, Piece::MIDDLE, i));
    }
}

// ----------------------------------------------------------- backgrounds

struct Sky {
    // The three colours are given by position in skyOf, from the highest to the lowest.
    Rgba top;
    Rgba middle;
    Rgba horizon;
};

Sky skyOf(Time time) {
    switch (time) {
        case Time::MORNING:
            return {rgb(70, 150, 230), rgb(130, 196, 246), rgb(214, 238, 252)};
        case Time::EVENING:
            return {rgb(70, 60, 140), rgb(214, 112, 128), rgb(255, 196, 120)};
        case Time::NIGHT:
            return {rgb(8, 12, 40), rgb(22, 32, 80), rgb(52, 66, 120)};
    }
    return {};
}

// The light of the time of day over a colour of the scenery.
Rgba lit(Rgba c, Time time) {
    switch (time) {
        case Time::MORNING:
            return c;
        case Time::EVENING:
            // The far ranges are also mixed with the sky's horizon colour later, in drawScenery,
            // so this is not always the colour that is seen.
            return mix(c, rgb(150, 70, 90), 0.35f);
        case Time::NIGHT:
            // The front forest range (60, 138, 70) becomes about (31, 65, 61) at night.
            return mix(c, rgb(14, 20, 56), 0.62f);
    }
    return c;
}

// Heights (from the panel's foot, in pixels) of a range of hills: the same at
// both ends of every picture, so 01 and 02 join either way round.
float ridge(float x, float base, const float* amplitudes, int count) {
    float h = base;
    for (int k = 0; k < count; ++k) {
        // Each term is a whole number of half periods over the picture, so all of them vanish at x
        // = 0 and x = BACK_WIDTH and the height there is exactly base.
        h += amplitudes[k] * std::sin(PI * static_cast<float>(k + 1) * x / BACK_WIDTH);
    }
    return h;
}

// Heights count upwards from the panel's foot, while canvas y counts downwards; drawScenery
// converts between them.
struct Layer {
    float base;
    float amplitudes[4];
    Rgba colour;
    bool isFlatTop;  // mesas of the wild land
};

std::vector<Layer> layersOf(Kind kind, int index) {
    // Flips the second and fourth waves, which mirrors each ridge left to right. The two pictures
    // look different but keep the same heights at their edges.
    float s = index == 0 ? 1.0f : -1.0f;
    if (kind == Kind::FOREST) {
        return {
            {430, {60, 40 * s, 30, 20 * s}, rgb(150, 196, 170), false},
            {360, {30, -50 * s, 25, -15 * s}, rgb(96, 170, 96), false},
            {300, {20, 30 * s, -20, 10 * s}, rgb(60, 138, 70), false},
        };
    }
    return {
        {440, {70, -50 * s, 40, 25 * s}, rgb(214, 170, 150), false},
        {380, {40, 60 * s, -30, 0}, rgb(200, 120, 80), true},
        {300, {15, -20 * s, 25, 10 * s}, rgb(170, 100, 60), false},
    };
}

// A mesa profile: the ridge cut flat above a level and steep at the sides.
float layerHeight(const Layer& layer, float x) {
    float h = ridge(x, layer.base, layer.amplitudes, 4);
    if (layer.isFlatTop) {
        // The height at the picture's edges is base, below this level, so flattening cannot
        // disturb the joint. With base 380, a ridge of 480 is cut to 420 + 60 * 0.08 = 424.8.
        float level = layer.base + 40;
        if (h > level) {
            h = level + (h - level) * 0.08f;
        }
    }
    return h;
}

void drawSky(Canvas* c, Time time) {
    Sky sky = skyOf(time);
    for (int y = 0; y < BACK_HEIGHT; ++y) {
        // Height above the foot, from 1020 in the top row to 1 in the bottom row. The horizon
        // colour fills everything below 320, most of which the hills cover later.
        float up = static_cast<float>(BACK_HEIGHT - y);
        Rgba colour;
        if (up < 320) {
            colour = sky.horizon;
        } else if (up < 640) {
            colour = mix(sky.horizon, sky.middle, (up - 320) / 320);
        } else {
            colour = mix(sky.middle, sky.top, clamp01((up - 640) / 380));
        }
        for (int x = 0; x < BACK_WIDTH; ++x) {
            c->blend(x, y, colour, 1.0f);
        }
    }
}

void drawCloud(Canvas* c, float x, float y, float size, Rgba colour) {
    // The shaded ellipse sits a little lower and is drawn first, so it shows only as a darker
    // underside.
    Rgba shade = darker(colour, 0.12f);
    c->fillEllipse(x, y + size * 0.12f, size * 1.1f, size * 0.32f, shade);
    c->fillCircle(x - size * 0.5f, y, size * 0.35f, colour);
    c->fillCircle(x + size * 0.45f, y + size * 0.02f, size * 0.32f, colour);
    c->fillCircle(x - size * 0.05f, y - size * 0.2f, size * 0.48f, colour);
    c->fillEllipse(x, y + size * 0.1f, size * 1.05f, size * 0.28f, colour);
}

void drawSkyThings(Canvas* c, Kind kind, Time time, int index) {
    // The digits keep the seeds apart: wild land, night, second picture gives 1000 + 100 + 20 + 1
    // = 1121.
    Random random(
        static_cast<uint64_t>(1000 + static_cast<int>(kind) * 100 + static_cast<int>(time) * 10 + index));
    if (time == Time::NIGHT) {
        for (int i = 0; i < 70; ++i) {
            float x = random.range(4, BACK_WIDTH - 4.0f);
            float y = random.range(20, BACK_HEIGHT - 440.0f);
            float r = random.range(0.8f, 2.2f);
            c->fillCircle(x, y, r, withAlpha(rgb(255, 250, 220), random.rangeInt(150, 255)));
        }
        c->fillStar(random.range(60, 340), random.range(120, 360), 7, 2.5f, 10, rgb(255, 250, 220));
        if (index == 1) {
            // The moon: only in the second picture, so it shows once on the screen.
            c->fillCircle(210, 300, 46, withAlpha(rgb(255, 250, 200), 50));
            c->fillCircle(210, 300, 36, rgb(255, 248, 200));
            // An opaque circle in the sky's middle colour, shifted right and up, covers part of
            // the disc and leaves a crescent. It must come after the disc.
            c->fillCircle(226, 290, 32, withAlpha(skyOf(time).middle, 255));
        }
        return;
    }
    if (index == 1) {
        Rgba sun = time == Time::MORNING ? rgb(255, 244, 170) : rgb(255, 150, 90);
        // The evening sun is low: its lower edge is 452 above the foot, while the far forest ridge
        // at x = 200 is 460 high, so the hills drawn later hide a sliver of it.
        float y = time == Time::MORNING ? 260.0f : 520.0f;
        c->fillCircle(200, y, 64, withAlpha(sun, 60));
        c->fillCircle(200, y, 48, sun);
    }
    Rgba cloud = time == Time::MORNING ? rgb(255, 255, 255) : rgb(255, 214, 200);
    for (int i = 0; i < 4; ++i) {
        float size = random.range(34, 60);
        // The widest part of a cloud reaches 1.1 * size from its centre, so a margin of 1.2 keeps
        // it whole.
        float x = random.range(size * 1.2f, BACK_WIDTH - size * 1.2f);
        float y = random.range(80, 560) + i * 40.0f;
        drawCloud(c, x, y, size, withAlpha(cloud, time == Time::MORNING ? 235 : 210));
    }
}

void drawRoundTree(Canvas* c, float x, float foot, float size, Rgba leaf, Rgba trunk) {
    // The foot is the y of the trunk's lower end; the rest is proportional to size. The crown
    // reaches 1.6 * size above it and 0.73 * size to either side.
    c->fillRect(x - size * 0.09f, foot - size * 0.9f, size * 0.18f, size * 0.9f, trunk);
    c->fillCircle(x, foot - size * 1.05f, size * 0.55f, leaf);
    c->fillCircle(x - size * 0.35f, foot - size * 0.8f, size * 0.38f, leaf);
    c->fillCircle(x + size * 0.35f, foot - size * 0.8f, size * 0.38f, leaf);
    c->fillCircle(x - size * 0.15f, foot - size * 1.25f, size * 0.22f, lighter(leaf, 0.15f));
}

void drawPine(Canvas* c, float x, float foot, float size, Rgba leaf, Rgba trunk) {
    c->fillRect(x - size * 0.07f, foot - size * 0.35f, size * 0.14f, size * 0.35f, trunk);
    for (int k = 0; k < 3; ++k) {
        // Each tier starts 0.32 * size higher than the last but is 0.55 * size tall, so the tiers
        // overlap without gaps while narrowing upwards.
        float bottom = foot - size * (0.25f + 0.32f * k);
        float half = size * (0.45f - 0.1f * k);
        c->fillPolygon({{x - half, bottom}, {x + half, bottom}, {x, bottom - size * 0.55f}}, leaf);
    }
}

void drawScenery(Canvas* c, Kind kind, Time time, int index) {
    std::vector<Layer> layers = layersOf(kind, index);
    Sky sky = skyOf(time);
    // The time of day is left out of the seed, so trees and cacti stand in the same places in the
    // morning, evening and night pictures.
    Random random(static_cast<uint64_t>(5000 + static_cast<int>(kind) * 10 + index));
    for (size_t li = 0; li < layers.size(); ++li) {
        const Layer& layer = layers[li];
        // Far ranges fade into the sky.
        float haze = li == 0 ? 0.45f : (li == 1 ? 0.15f : 0.0f);
        // Daylight is applied before the haze, so that distant hills fade towards the horizon
        // colour of the same time of day.
        Rgba colour = mix(lit(layer.colour, time), sky.horizon, haze);
        Rgba foot = darker(colour, 0.25f);
        // Each range is filled down to the foot of the canvas. Going from far to near, it covers
        // the lower part of the range behind it, including the feet of trees already standing
        // there.
        c->fillShaded(
            0, 0, BACK_WIDTH, BACK_HEIGHT,
            [&](float x, float y) { return (BACK_HEIGHT - layerHeight(layer, x)) - y; },
            [&](float x, float y) {
                float depth = y - (BACK_HEIGHT - layerHeight(layer, x));
                // The colour darkens over the first 260 pixels below the ridge and stays constant
                // further down.
                return mix(colour, foot, clamp01(depth / 260));
            });
        if (li == 0) {
            continue;
        }
        // Trees (forest) or cacti (wild land) along the ridge, kept
        // clear of the picture's ends so that nothing is cut at a seam.
        int count = li == 1 ? 5 : 4;
        for (int i = 0; i < count; ++i) {
            float size = li == 1 ? random.range(26, 38) : random.range(44, 62);
            float x = random.range(size, BACK_WIDTH - size);
            // Sinks the foot 0.3 * size below the ridge line so that the trunk does not hang in
            // the air on a slope.
            float ground = BACK_HEIGHT - layerHeight(layer, x) + size * 0.3f;
            if (kind == Kind::FOREST) {
                Rgba leaf = lit(li == 1 ? rgb(70, 150, 80) : rgb(40, 120, 60), time);
                Rgba trunk = lit(rgb(110, 70, 40), time);
                if (random.rangeInt(0, 2) == 0) {
                    drawPine(c, x, ground, size * 1.3f, darker(leaf, 0.1f), trunk);
                } else {
                    drawRoundTree(c, x, ground, size, leaf, trunk);
                }
            } else if (li == 2) {
                // The middle wild land range gets no cacti, yet its five rounds still draw a size
                // and a position each. Skipping them would move the cacti on the front range.
                Rgba green = lit(rgb(100, 150, 80), time);
                float h = size * 1.2f;
                c->strokeLine(x, ground, x, ground - h, size * 0.22f, green);
                c->strokePolyline({{x, ground - h * 0.5f},
                                   {x + size * 0.3f, ground - h * 0.5f},
                                   {x + size * 0.3f, ground - h * 0.8f}},
                                  size * 0.14f, green);
            }
        }
    }
}

// Painting the full height first lets gradients, clouds and hills cross the cut between the two
// files without a break.
void writeBackground(Package* package, Kind kind, Time time, int index) {
    Canvas full(BACK_WIDTH, BACK_HEIGHT);
    drawSky(&full, time);
    drawSkyThings(&full, kind, time, index);
    drawScenery(&full, kind, time, index);
    Canvas top(BACK_WIDTH, BACK_TOP_HEIGHT);
    top.draw(full, 0, 0);
    Canvas bottom(BACK_WIDTH, BACK_BOTTOM_HEIGHT);
    // Moves the full picture up by 540 rows, so its row 540 becomes row 0 here and the remaining
    // 480 rows fill the canvas.
    bottom.draw(full, 0, -BACK_TOP_HEIGHT);
    // Numbers in file names start at 1: index 1 at night gives night02, the picture with the moon.
    const std::string base =
        std::string(kindDir(kind)) + "stage_back/" + timeWord(time) + "0" + std::to_string(index + 1);
    package->writePng(base + "_btm.png", bottom);
    package->writePng(base + ".png", top);
}

}  // namespace

// Writes 34 pictures: for each of the two landscapes, five block pieces and twelve background
// halves from three times of day, two pictures and two parts.
void StagePictures::write(Package* package) {
    for (Kind kind : {Kind::FOREST, Kind::WILD_LAND}) {
        writeBlocks(package, kind);
        for (Time time : {Time::MORNING, Time::EVENING, Time::NIGHT}) {
            for (int index = 0; index < 2; ++index) {
                writeBackground(package, kind, time, index);
            }
        }
    }
}

}  // namespace AssetGen
