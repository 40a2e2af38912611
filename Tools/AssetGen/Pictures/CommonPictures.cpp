/*
 * Draws the shared interface pictures in code and saves each one as a PNG in a single folder. Each
 * writing function builds its own canvases, paints them from back to front and hands them to the
 * package; buttonFace, roundFace, glyph and heart supply the parts that several pictures share.
 * Canvas coordinates are pixels with y growing downwards, while a Pen measures from its own origin
 * with y growing upwards. Nothing is shared between the writers but the package, which also
 * remembers failures, so their results are not checked here.
 */
#include "AssetGen/Pictures/CommonPictures.h"

#include <cmath>
#include <string>

#include "AssetGen/Drawing/Canvas.h"
#include "AssetGen/Drawing/Pen.h"
#include "AssetGen/Package/Package.h"

namespace AssetGen {

namespace {

const std::string DIR = "Ui/Image/common/";
const float PI = 3.14159265f;

struct ButtonColour {
    const char* name;
    Rgba base;
};

const ButtonColour BUTTON_COLOURS[] = {
    {"green", rgb(86, 190, 72)},   {"orange", rgb(246, 150, 44)}, {"blue", rgb(64, 146, 230)},
    {"red", rgb(226, 74, 74)},     {"grey", rgb(150, 150, 156)},  {"yellow", rgb(246, 200, 40)},
    {"purple", rgb(150, 96, 210)},
};

// A glossy rounded button face: shadow, white rim, gradient body, highlight.
Canvas buttonFace(int w, int h, Rgba base, bool isPressed) {
    Canvas c(w, h);
    // The cap gives the two larger sizes the same corners: heights 124 and 104 would yield 55.8
    // and 46.8 and both become 40, while 88 gives 39.6.
    float r = std::min(h * 0.45f, 40.0f);
    // The face drops by 5 when pressed while the shadow offset shrinks from 7 to 2. Their sum
    // stays 7, so the shadow's upper edge holds still and the button seems to sink onto it.
    float shadow = isPressed ? 2.0f : 7.0f;
    float top = isPressed ? 5.0f : 0.0f;
    Rgba body = isPressed ? darker(base, 0.15f) : base;
    c.fillRoundRect(2, top + shadow, w - 4, h - shadow - top - 2 + shadow - 2, r, darker(base, 0.45f));
    c.fillRoundRect(2, top, w - 4, h - shadow - 4, r, rgb(255, 255, 255));
    // Inset by 5 on each side of the white rim, with the radius reduced by the same 5 so that both
    // corners stay concentric.
    c.fillRoundRectGradient(7, top + 5, w - 14, h - shadow - 14, r - 5, lighter(body, 0.25f),
                            darker(body, 0.1f));
    c.fillRoundRect(16, top + 9, w - 32, (h - shadow) * 0.32f, r * 0.6f, withAlpha(rgb(255, 255, 255), 80));
    return c;
}

// The round counterpart of buttonFace, also used for the boost button. Callers that paint on the
// face must repeat its pressed offset of 4, or the drawing will not move with it.
Canvas roundFace(int size, Rgba base, bool isPressed) {
    Canvas c(size, size);
    // The canvas is square, so this one value serves as the centre in both directions.
    float cx = size * 0.5f;
    float shadow = isPressed ? 2.0f : 6.0f;
    float top = isPressed ? 4.0f : 0.0f;
    float r = size * 0.5f - 4.0f;
    Rgba body = isPressed ? darker(base, 0.15f) : base;
    c.fillCircle(cx, cx + shadow - 2 + top * 0.5f, r - 2, darker(base, 0.45f));
    c.fillCircle(cx, cx - 3 + top, r - 3, rgb(255, 255, 255));
    // The first function is a distance that is negative inside the disc, the second gives the
    // colour at a point. For size 128 the rim has radius 57 and this body 52, which leaves 5
    // pixels of white.
    c.fillShaded(
        0, 0, size, size,
        [=](float x, float y) {
            return std::sqrt((x - cx) * (x - cx) + (y - cx + 3 - top) * (y - cx + 3 - top)) - (r - 8);
        },
        [=](float, float y) { return mix(lighter(body, 0.3f), darker(body, 0.1f), y / size); });
    c.fillEllipse(cx, cx - r * 0.45f + top, r * 0.6f, r * 0.28f, withAlpha(rgb(255, 255, 255), 80));
    return c;
}

// Three sizes, seven colours and two states make 42 files, named like btn_m_green.png and
// btn_m_green_on.png. A colour added to the table gets all six of its pictures here.
void writeButtons(Package* package) {
    struct Size {
        const char* prefix;
        int w;
        int h;
    };
    const Size sizes[] = {{"btn_l_", 380, 124}, {"btn_m_", 300, 104}, {"btn_s_", 220, 88}};
    for (const Size& s : sizes) {
        for (const ButtonColour& colour : BUTTON_COLOURS) {
            std::string name = DIR + s.prefix + colour.name;
            package->writePng(name + ".png", buttonFace(s.w, s.h, colour.base, false));
            package->writePng(name + "_on.png", buttonFace(s.w, s.h, colour.base, true));
        }
    }
}

// Icon glyphs, drawn white in a square of the given size centred at (cx, cy).
void glyph(Canvas* c, const std::string& icon, float cx, float cy, float s, Rgba ink) {
    // One unit is a hundredth of the icon's size, so the offsets below read as percentages: at
    // size 78, 18 units are about 14 pixels. A name that matches no branch draws nothing and
    // reports nothing.
    float u = s / 100.0f;
    if (icon == "pause") {
        c->fillRoundRect(cx - 26 * u, cy - 30 * u, 18 * u, 60 * u, 5 * u, ink);
        c->fillRoundRect(cx + 8 * u, cy - 30 * u, 18 * u, 60 * u, 5 * u, ink);
    } else if (icon == "option") {
        // Eight teeth, 45 degrees apart, start at radius 24. The ring drawn afterwards reaches out
        // to 28 and so covers their inner ends without a gap.
        for (int i = 0; i < 8; ++i) {
            float a = i * PI / 4;
            c->strokeLine(cx + std::cos(a) * 24 * u, cy + std::sin(a) * 24 * u, cx + std::cos(a) * 36 * u,
                          cy + std::sin(a) * 36 * u, 15 * u, ink);
        }
        c->fillRing(cx, cy, 28 * u, 11 * u, ink);
    } else if (icon == "ranking") {
        // The base corners come first and last, and the polygon closes along the bottom edge. The
        // balls sit 2 units above the three tips.
        std::vector<Point> crown = {{cx - 36 * u, cy + 24 * u}, {cx - 40 * u, cy - 22 * u},
                                    {cx - 18 * u, cy},          {cx, cy - 32 * u},
                                    {cx + 18 * u, cy},          {cx + 40 * u, cy - 22 * u},
                                    {cx + 36 * u, cy + 24 * u}};
        c->fillPolygon(crown, ink);
        c->fillCircle(cx, cy - 34 * u, 7 * u, ink);
        c->fillCircle(cx - 40 * u, cy - 24 * u, 7 * u, ink);
        c->fillCircle(cx + 40 * u, cy - 24 * u, 7 * u, ink);
    } else if (icon == "status") {
        // The bars differ in height but share a lower edge: 2 + 30, -16 + 48 and -34 + 66 all give
        // 32.
        c->fillRoundRect(cx - 34 * u, cy + 2 * u, 18 * u, 30 * u, 3 * u, ink);
        c->fillRoundRect(cx - 9 * u, cy - 16 * u, 18 * u, 48 * u, 3 * u, ink);
        c->fillRoundRect(cx + 16 * u, cy - 34 * u, 18 * u, 66 * u, 3 * u, ink);
    } else if (icon == "featured") {
        c->fillStar(cx, cy + 2 * u, 38 * u, 16 * u, 0, ink);
    } else if (icon == "back") {
        c->fillPolygon({{cx - 36 * u, cy}, {cx - 4 * u, cy - 30 * u}, {cx - 4 * u, cy + 30 * u}}, ink);
        // The shaft starts at -10, inside the head that ends at -4, so that no seam shows between
        // them.
        c->fillRoundRect(cx - 10 * u, cy - 11 * u, 46 * u, 22 * u, 6 * u, ink);
    } else if (icon == "close") {
        c->strokeLine(cx - 24 * u, cy - 24 * u, cx + 24 * u, cy + 24 * u, 17 * u, ink);
        c->strokeLine(cx + 24 * u, cy - 24 * u, cx - 24 * u, cy + 24 * u, 17 * u, ink);
    } else if (icon == "prev") {
        // An outline in the fill's own colour only makes the triangle thicker. The next icon is
        // the same shape with x mirrored.
        c->fillPolygonOutlined({{cx - 24 * u, cy}, {cx + 16 * u, cy - 32 * u}, {cx + 16 * u, cy + 32 * u}},
                               ink, ink, 4 * u);
    } else if (icon == "next") {
        c->fillPolygonOutlined({{cx + 24 * u, cy}, {cx - 16 * u, cy - 32 * u}, {cx - 16 * u, cy + 32 * u}},
                               ink, ink, 4 * u);
    } else if (icon == "app") {
        // The low bit of i picks the column and i / 2 the row. Squares of 28 run from -32 to -4
        // and from 4 to 32, leaving a gap of 8 around the centre.
        for (int i = 0; i < 4; ++i) {
            float x = cx + ((i % 2) ? 4 : -32) * u;
            float y = cy + ((i / 2) ? 4 : -32) * u;
            c->fillRoundRect(x, y, 28 * u, 28 * u, 7 * u, ink);
        }
    } else if (icon == "music") {
        c->fillEllipseRotated(cx - 18 * u, cy + 22 * u, 14 * u, 10 * u, -20, ink);
        c->fillEllipseRotated(cx + 22 * u, cy + 14 * u, 14 * u, 10 * u, -20, ink);
        c->strokeLine(cx - 6 * u, cy + 20 * u, cx - 6 * u, cy - 30 * u, 7 * u, ink);
        c->strokeLine(cx + 34 * u, cy + 12 * u, cx + 34 * u, cy - 38 * u, 7 * u, ink);
        // The beam uses the upper ends of both stems as its own ends, so the three lines must be
        // moved together.
        c->strokeLine(cx - 6 * u, cy - 30 * u, cx + 34 * u, cy - 38 * u, 12 * u, ink);
    } else if (icon == "sound") {
        c->fillPolygon({{cx - 38 * u, cy - 12 * u},
                        {cx - 20 * u, cy - 12 * u},
                        {cx + 2 * u, cy - 32 * u},
                        {cx + 2 * u, cy + 32 * u},
                        {cx - 20 * u, cy + 12 * u},
                        {cx - 38 * u, cy + 12 * u}},
                       ink);
        // The sound waves are cut out of distance functions, where min joins two shapes and max
        // keeps only their overlap.
        c->fill(
            cx, cy - 40 * u, cx + 44 * u, cy + 40 * u,
            [=](float x, float y) {
                float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
                // Two rings with middle lines at radius 20 and 36, each 8 units wide because 4 is
                // taken off on either side.
                float ring = std::min(std::fabs(d - 20 * u), std::fabs(d - 36 * u)) - 4 * u;
                // Keeps the part of the rings inside a wedge that opens to the right, about 42
                // degrees above and below the horizontal.
                return std::max(ring, std::fabs(y - cy) - (x - cx) * 0.9f);
            },
            ink);
    }
}

void writeIconButtons(Package* package) {
    struct Icon {
        const char* name;
        Rgba base;
    };
    const Icon icons[] = {
        {"pause", rgb(64, 146, 230)}, {"option", rgb(120, 130, 150)},  {"ranking", rgb(246, 176, 40)},
        {"status", rgb(86, 180, 90)}, {"featured", rgb(236, 90, 140)}, {"back", rgb(226, 110, 64)},
        {"close", rgb(226, 74, 74)},  {"prev", rgb(246, 150, 44)},     {"next", rgb(246, 150, 44)},
        {"app", rgb(150, 96, 210)},
    };
    for (const Icon& icon : icons) {
        for (bool isPressed : {false, true}) {
            Canvas c = roundFace(128, icon.base, isPressed);
            float top = isPressed ? 4.0f : 0.0f;
            // The dark copy goes first and 3 pixels lower, so it is left as a shadow under the
            // white one. Both follow the pressed offset of roundFace, whose face is centred at 61
            // on this canvas.
            glyph(&c, icon.name, 64, 61 + top, 78, darker(icon.base, 0.5f));
            glyph(&c, icon.name, 64, 58 + top, 78, rgb(255, 255, 255));
            package->writePng(DIR + "btn_" + icon.name + (isPressed ? "_on.png" : ".png"), c);
        }
    }
    // Plain white glyphs for labels on panels.
    for (const char* name : {"music", "sound"}) {
        // These two glyphs have no button face, so the brown copy beneath is what sets them off
        // from a light panel.
        Canvas c(96, 96);
        glyph(&c, name, 48, 51, 86, rgb(120, 80, 40));
        glyph(&c, name, 48, 48, 86, rgb(255, 255, 255));
        package->writePng(DIR + "ico_" + name + ".png", c);
    }
}

void writeCoin(Package* package) {
    Canvas c(64, 64);
    // This disc lies 3 pixels lower than the rest and shows below them as the thickness of the
    // coin.
    c.fillCircle(32, 34, 29, rgb(176, 112, 20));
    c.fillCircle(32, 31, 29, rgb(150, 96, 16));
    c.fillCircle(32, 31, 26, rgb(255, 206, 46));
    c.fillRing(32, 31, 20, 17, rgb(232, 164, 24));
    c.fillStar(32, 31, 12, 5.5f, 0, rgb(255, 240, 150));
    c.fillEllipseRotated(22, 18, 8, 4, -40, withAlpha(rgb(255, 255, 255), 170));
    package->writePng(DIR + "ico_coin.png", c);
}

void writeItems(Package* package) {
    for (bool isUp : {true, false}) {
        Canvas c(64, 104);
        Rgba base = isUp ? rgb(60, 200, 90) : rgb(150, 90, 220);
        c.fillRoundRect(4, 6, 56, 94, 26, darker(base, 0.5f));
        c.fillRoundRect(4, 3, 56, 94, 26, rgb(255, 255, 255));
        c.fillRoundRectGradient(9, 8, 46, 84, 21, lighter(base, 0.3f), darker(base, 0.15f));
        for (int i = 0; i < 2; ++i) {
            // The two chevrons are centred on 34 and 64. In either direction each lower point lies
            // 10 pixels beneath an upper one, which sets the thickness of the arms.
            float y = 34 + i * 30;
            std::vector<Point> chevron;
            if (isUp) {
                chevron = {{14, y + 6}, {32, y - 12}, {50, y + 6}, {50, y + 16}, {32, y - 2}, {14, y + 16}};
            } else {
                chevron = {{14, y - 12}, {32, y + 6}, {50, y - 12}, {50, y - 2}, {32, y + 16}, {14, y - 2}};
            }
            c.fillPolygon(chevron, rgb(255, 255, 255));
        }
        c.fillEllipseRotated(22, 20, 7, 12, 20, withAlpha(rgb(255, 255, 255), 110));
        package->writePng(DIR + (isUp ? "item_up.png" : "item_down.png"), c);
    }
}

// Fills a heart that fits in a square reaching s pixels from the centre each way. The shape is
// worked out in units of s, with circles of radius 0.5 as lobes and a triangle as the point.
void heart(Canvas* c, float cx, float cy, float s, Rgba fill) {
    c->fill(
        cx - s, cy - s, cx + s, cy + s,
        [=](float x, float y) {
            // Two circles and a point below them.
            float u = (x - cx) / s;
            float v = (y - cy) / s;
            float left = std::sqrt((u + 0.45f) * (u + 0.45f) + (v + 0.3f) * (v + 0.3f)) - 0.5f;
            float right = std::sqrt((u - 0.45f) * (u - 0.45f) + (v + 0.3f) * (v + 0.3f)) - 0.5f;
            float tip = distancePolygon(u, v, {{-0.93f, -0.15f}, {0.93f, -0.15f}, {0.0f, 0.92f}});
            // The smallest of the three distances joins the shapes. Multiplying by s turns it back
            // into pixels, the unit in which the other shapes here give their distances.
            return std::min(std::min(left, right), tip) * s;
        },
        fill);
}

void writeHearts(Package* package) {
    Canvas full(56, 50);
    // The larger dark heart, 2 pixels lower, remains visible as an outline that is heavier at the
    // bottom.
    heart(&full, 28, 27, 25, rgb(120, 20, 40));
    heart(&full, 28, 25, 22, rgb(240, 60, 90));
    full.fillEllipseRotated(17, 15, 6, 4, -35, withAlpha(rgb(255, 255, 255), 190));
    package->writePng(DIR + "heart.png", full);
    // Same canvas size and centre as the full heart, so one picture can replace the other without
    // a shift.
    Canvas empty(56, 50);
    heart(&empty, 28, 27, 25, withAlpha(rgb(40, 30, 40), 150));
    heart(&empty, 28, 25, 20, withAlpha(rgb(255, 255, 255), 90));
    package->writePng(DIR + "heart_empty.png", empty);
}

void writeSword(Package* package) {
    Canvas c(56, 56);
    // The origin is where blade and grip meet. Turned by -45, the tip 35 units up the blade lands
    // near (47, 9), in the upper right corner.
    Pen pen(&c, 22, 34);
    pen.setRotation(-45);
    pen.setOutline(2.5f, rgb(50, 40, 60));
    pen.polygon({{-5, 2}, {5, 2}, {5, 28}, {0, 35}, {-5, 28}}, rgb(220, 230, 240));
    // The guard is drawn after the blade and covers its lower edge; the grip and pommel then run
    // downwards from it.
    pen.limb(-14, 0, 14, 0, 6, rgb(240, 190, 40));
    pen.limb(0, -2, 0, -16, 6, rgb(140, 80, 40));
    pen.circle(0, -19, 4, rgb(240, 190, 40));
    package->writePng(DIR + "ico_atk.png", c);
}

// Nine-slice panels: corners of 28 pixels keep their shape when stretched.
void writePanels(Package* package) {
    {
        Canvas c(96, 96);
        c.fillRoundRect(2, 6, 92, 88, 28, withAlpha(rgb(90, 50, 20), 160));
        // Frame and filling are 6 pixels apart on each side, and the radius falls from 28 to 22 to
        // match.
        c.fillRoundRect(2, 2, 92, 88, 28, rgb(126, 80, 40));
        c.fillRoundRect(8, 8, 80, 76, 22, rgb(255, 246, 222));
        package->writePng(DIR + "panel_popup.png", c);
    }
    {
        Canvas c(96, 96);
        c.fillRoundRect(0, 0, 96, 96, 28, withAlpha(rgb(20, 24, 40), 170));
        c.fillRoundRect(4, 4, 88, 88, 24, withAlpha(rgb(255, 255, 255), 30));
        c.fillRoundRect(6, 6, 84, 84, 22, withAlpha(rgb(20, 24, 40), 120));
        package->writePng(DIR + "panel_dark.png", c);
    }
    {
        Canvas c(96, 96);
        c.fillRoundRect(2, 4, 92, 90, 24, withAlpha(rgb(120, 90, 60), 120));
        c.fillRoundRect(2, 2, 92, 88, 24, rgb(255, 255, 255));
        c.fillRoundRect(6, 6, 84, 80, 20, rgb(250, 250, 246));
        package->writePng(DIR + "panel_row.png", c);
    }
    {
        Canvas c(96, 96);
        c.fillRoundRect(0, 4, 96, 90, 26, rgb(110, 60, 24));
        // Ends at 88 while the dark shape beneath goes on to 94, which leaves a lip of 6 pixels
        // along the bottom.
        c.fillRoundRectGradient(0, 0, 96, 88, 26, rgb(214, 140, 64), rgb(170, 98, 40));
        c.fillRoundRect(8, 8, 80, 20, 10, withAlpha(rgb(255, 255, 255), 60));
        package->writePng(DIR + "panel_wood.png", c);
    }
    {
        Canvas c(96, 96);
        c.fillRoundRect(0, 0, 96, 96, 30, rgb(255, 255, 255));
        c.fillRoundRect(5, 5, 86, 86, 26, rgb(255, 236, 170));
        package->writePng(DIR + "panel_yellow.png", c);
    }
    {
        // One flat opaque colour without corners looks the same at any stretched size.
        Canvas c(16, 16);
        c.clear(rgb(255, 255, 255));
        package->writePng(DIR + "white.png", c);
    }
}

void writeGauges(Package* package) {
    {
        Canvas c(64, 40);
        c.fillRoundRect(0, 0, 64, 40, 18, rgb(255, 255, 255));
        c.fillRoundRect(4, 4, 56, 32, 14, rgb(50, 40, 60));
        package->writePng(DIR + "gauge_frame.png", c);
    }
    {
        Canvas c(400, 28);
        // Drawn at full length. The radius of 13 is just under half the height, so the ends are
        // almost half circles.
        c.fillRoundRectGradient(0, 0, 400, 28, 13, rgb(255, 226, 80), rgb(240, 110, 30));
        c.fillRoundRect(8, 4, 384, 7, 3, withAlpha(rgb(255, 255, 255), 120));
        package->writePng(DIR + "gauge_boost.png", c);
    }
    {
        Canvas c(560, 22);
        c.fillRoundRectGradient(0, 0, 560, 22, 10, rgb(120, 230, 120), rgb(40, 160, 90));
        c.fillRoundRect(8, 3, 544, 6, 3, withAlpha(rgb(255, 255, 255), 120));
        package->writePng(DIR + "gauge_distance.png", c);
    }
    {
        Canvas c(48, 64);
        // The runner mark at the end of the distance bar: a flag.
        c.strokeLine(12, 6, 12, 60, 5, rgb(80, 60, 40));
        // The cloth begins at 14, inside the pole, which is 5 wide around 12 and reaches 14.5.
        c.fillPolygon({{14, 6}, {44, 16}, {14, 28}}, rgb(230, 60, 60));
        package->writePng(DIR + "ico_goal.png", c);
    }
}

void writeSpinner(Package* package) {
    Canvas c(128, 128);
    for (int i = 0; i < 12; ++i) {
        float a = i * PI / 6;
        // Multiplying before dividing lets the last dot reach exactly 255; dividing first would
        // give 17 per step and stop at 247. The dots also grow from radius 6 to 11.5, and the
        // largest still ends 55.5 from the centre.
        int alpha = 60 + i * 195 / 11;
        c.fillCircle(64 + std::cos(a) * 44, 64 + std::sin(a) * 44, 6 + i * 0.5f,
                     withAlpha(rgb(255, 255, 255), alpha));
    }
    package->writePng(DIR + "spinner.png", c);
}

void writeBoostButton(Package* package) {
    // State 0 is the normal button, 1 the pressed one and 2 the greyed one; the same number picks
    // the file name below.
    for (int state = 0; state < 3; ++state) {
        Rgba base = state == 2 ? rgb(130, 130, 136) : rgb(240, 90, 40);
        Canvas c = roundFace(168, base, state == 1);
        float top = state == 1 ? 4.0f : 0.0f;
        std::vector<Point> bolt = {{92, 22 + top},  {52, 90 + top},  {80, 90 + top},
                                   {70, 146 + top}, {116, 72 + top}, {88, 72 + top}};
        for (Point& p : bolt) {
            // Lifts the middle of the bolt from 84 to 80, close to the face, which roundFace
            // centres 3 pixels above the middle of the canvas, at 81.
            p.y -= 4;
        }
        c.fillPolygonOutlined(bolt, state == 2 ? rgb(210, 210, 214) : rgb(255, 236, 80), darker(base, 0.45f),
                              4);
        const char* names[3] = {"btn_boost.png", "btn_boost_on.png", "btn_boost_off.png"};
        package->writePng(DIR + names[state], c);
    }
    Canvas glow(220, 220);
    glow.fillShaded(
        0, 0, 220, 220,
        [](float x, float y) {
            float d = std::sqrt((x - 110) * (x - 110) + (y - 110) * (y - 110));
            // A ring from radius 76 to 108, just inside the half width of 110.
            return std::fabs(d - 92) - 16;
        },
        [](float x, float y) {
            float d = std::sqrt((x - 110) * (x - 110) + (y - 110) * (y - 110));
            // Full strength on the ring's middle line, fading towards both edges. Dividing by 18
            // and not 16 keeps the value above zero inside the ring: 1/9 is left at the edge, an
            // alpha of about 25.
            float k = 1.0f - std::fabs(d - 92) / 18.0f;
            return withAlpha(rgb(255, 230, 90), static_cast<int>(230 * k));
        });
    for (int i = 0; i < 8; ++i) {
        float a = i * PI / 4;
        glow.fillStar(110 + std::cos(a) * 92, 110 + std::sin(a) * 92, 14, 5, i * 20.0f, rgb(255, 255, 220));
    }
    package->writePng(DIR + "boost_glow.png", glow);
}

void writeTapHints(Package* package) {
    for (bool isAttack : {true, false}) {
        Canvas c(300, 300);
        Rgba base = isAttack ? rgb(240, 90, 60) : rgb(60, 150, 240);
        c.fillCircle(150, 150, 140, withAlpha(base, 90));
        c.fillRing(150, 150, 140, 130, withAlpha(rgb(255, 255, 255), 200));
        if (isAttack) {
            // The sword icon's construction at a larger scale; the origin lies below the centre to
            // balance the long blade.
            Pen pen(&c, 150, 165);
            pen.setRotation(-45);
            pen.setOutline(5, withAlpha(darker(base, 0.4f), 255));
            pen.polygon({{-14, 6}, {14, 6}, {14, 96}, {0, 118}, {-14, 96}}, rgb(230, 236, 245));
            pen.limb(-36, 0, 36, 0, 16, rgb(250, 200, 50));
            pen.limb(0, -4, 0, -44, 16, rgb(150, 90, 40));
        } else {
            std::vector<Point> arrow = {{150, 40},  {236, 140}, {184, 140}, {184, 250},
                                        {116, 250}, {116, 140}, {64, 140}};
            c.fillPolygonOutlined(arrow, rgb(255, 255, 255), darker(base, 0.4f), 5);
        }
        package->writePng(DIR + (isAttack ? "tap_attack.png" : "tap_jump.png"), c);
    }
    Canvas hand(110, 130);
    // The origin is near the bottom middle and y grows upwards. The finger is drawn before the
    // palm so that the palm hides its lower end.
    Pen pen(&hand, 55, 124);
    pen.setOutline(4, rgb(90, 60, 40));
    pen.limb(6, 60, 6, 112, 24, rgb(255, 226, 196));
    pen.ellipse(0, 40, 34, 38, 0, rgb(255, 226, 196));
    pen.limb(-26, 60, -32, 76, 18, rgb(255, 226, 196));
    pen.dot(6, 110, 9, rgb(255, 245, 235));
    package->writePng(DIR + "hand.png", hand);
}

void writeSwitches(Package* package) {
    for (bool isOn : {true, false}) {
        Canvas c(200, 88);
        Rgba base = isOn ? rgb(86, 190, 72) : rgb(170, 170, 176);
        c.fillRoundRect(2, 6, 196, 80, 40, darker(base, 0.4f));
        c.fillRoundRect(2, 2, 196, 80, 40, rgb(255, 255, 255));
        c.fillRoundRectGradient(7, 7, 186, 70, 35, lighter(base, 0.2f), darker(base, 0.1f));
        // The two positions mirror each other around the middle at 100, 52 pixels to either side.
        float knob = isOn ? 152 : 48;
        c.fillCircle(knob, 45, 32, darker(base, 0.35f));
        c.fillCircle(knob, 42, 32, rgb(255, 255, 255));
        package->writePng(DIR + (isOn ? "switch_on.png" : "switch_off.png"), c);
    }
    // State 0 is the selected tab here, the reverse of the usual reading of 0 as off.
    for (int state = 0; state < 2; ++state) {
        Canvas c(300, 92);
        Rgba base = state == 0 ? rgb(246, 150, 44) : rgb(200, 170, 130);
        c.fillRoundRect(0, 0, 300, 92, 26, rgb(255, 255, 255));
        c.fillRoundRectGradient(5, 5, 290, 82, 22, lighter(base, 0.25f), base);
        package->writePng(DIR + (state == 0 ? "tab_on.png" : "tab_off.png"), c);
    }
}

void writeLogo(Package* package) {
    Canvas c(320, 320);
    c.fillCircle(160, 160, 150, rgb(40, 120, 90));
    c.fillRing(160, 160, 150, 138, rgb(250, 210, 90));
    c.fillRing(160, 160, 104, 70, rgb(255, 255, 255));
    // A leaf across the ring: the maker's mark.
    c.fillEllipseRotated(196, 124, 56, 22, -45, rgb(130, 220, 110));
    // The vein follows the long axis of the leaf. It has the colour of the disc, so it looks cut
    // out, and the centre dot drawn next hides its lower end.
    c.strokeLine(160, 160, 230, 90, 5, rgb(40, 120, 90));
    c.fillCircle(160, 160, 14, rgb(250, 210, 90));
    package->writePng(DIR + "logo_orvane.png", c);

    Canvas ribbon(1000, 230);
    // The tails reach in to 120 and 880, under the band that spans 70 to 930, so they must be
    // drawn before it. The right tail is the left one with x replaced by 1000 - x.
    std::vector<Point> tailLeft = {{0, 80}, {120, 80}, {120, 200}, {0, 200}, {50, 140}};
    std::vector<Point> tailRight = {{1000, 80}, {880, 80}, {880, 200}, {1000, 200}, {950, 140}};
    ribbon.fillPolygonOutlined(tailLeft, rgb(180, 40, 50), rgb(90, 20, 30), 5);
    ribbon.fillPolygonOutlined(tailRight, rgb(180, 40, 50), rgb(90, 20, 30), 5);
    ribbon.fillRoundRect(70, 14, 860, 176, 40, rgb(90, 20, 30));
    ribbon.fillRoundRectGradient(78, 22, 844, 160, 34, rgb(250, 90, 90), rgb(200, 50, 60));
    ribbon.fillRoundRect(100, 32, 800, 40, 20, withAlpha(rgb(255, 255, 255), 60));
    package->writePng(DIR + "ribbon.png", ribbon);

    Canvas sparkle(64, 64);
    sparkle.fillStar(32, 32, 30, 8, 0, withAlpha(rgb(255, 255, 230), 230));
    sparkle.fillCircle(32, 32, 8, rgb(255, 255, 255));
    package->writePng(DIR + "sparkle.png", sparkle);
}

}  // namespace

// The order of these calls changes only the order of the recorded paths, not the pictures.
void CommonPictures::write(Package* package) {
    writeCoin(package);
    writeItems(package);
    writeHearts(package);
    writeSword(package);
    writeButtons(package);
    writeIconButtons(package);
    writePanels(package);
    writeGauges(package);
    writeSpinner(package);
    writeBoostButton(package);
    writeTapHints(package);
    writeSwitches(package);
    writeLogo(package);
}

}  // namespace AssetGen
