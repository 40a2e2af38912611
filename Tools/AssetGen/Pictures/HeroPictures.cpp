/*
 * Draws the hero animations, their attack and boost effects, the princess and the app icons out of
 * simple shapes. A Style holds the build, colours and gear of one figure and a Pose its joint
 * angles; drawFigure combines the two, so every hero shares one set of frames. The figure stands
 * on the pen's origin with y growing upwards and faces right, and whatever is drawn later lies
 * nearer to the viewer. The effects paint on the canvas directly, where y grows downwards. The
 * style table is only read, so pictures do not depend on each other.
 */
#include "AssetGen/Pictures/HeroPictures.h"

#include <cmath>
#include <string>
#include <vector>

#include "AssetGen/Drawing/Canvas.h"
#include "AssetGen/Drawing/Pen.h"
#include "AssetGen/Package/Package.h"

namespace AssetGen {

namespace {

const float PI = 3.14159265f;
const Rgba INK = {46, 32, 40, 255};

// Selects more than headgear: drawFigure takes the head size and the chest decoration from it, and
// drawEyes leaves out parts of the face. A new value has to be considered in all three functions.
enum class Hat { MESSY, SPIKY, NINJA, BANDANA, CROWN, HORNED, BEAR, KNIGHT, SUPER, PRINCESS };
// Also picks the thrown attack: drawEffect has its own shapes for KUNAI and STAR, and the other
// values get the crescent.
enum class Weapon { STICK, SWORD, KUNAI, FORK, RAPIER, AXE, NONE, LANCE, STAR };

// The tables fill this by position, so a field added or moved here shifts the values after it in
// every entry.
struct Style {
    const char* folder;
    float height;     // figure height in pixels, feet to crown
    float bodyWidth;  // torso width
    float belly;      // extra torso roundness
    // Several colours do double duty: hair also paints the beard, the plume and the star rider's
    // helmet, tunic the ninja hood and the knight's helmet, and trim the crown, the bands and the
    // inner ears.
    Rgba skin, hair, tunic, pants, boots, trim, cape;
    // The cape colour is read only when this is set, so the entries without a cape leave it all
    // zero.
    bool hasCape;
    Hat hat;
    Weapon weapon;
    Rgba effect;  // colour of the thrown attack
    // Must hold the feet margin of 4 and whatever rises above the head; the tall hero 05 therefore
    // has 300 where most have 244.
    int canvasHeight;
};

// Filled by position in heroFrames, so the order of the fields matters. The defaults describe a
// figure standing upright with its weapon tilted forward.
struct Pose {
    float legFront = 0;  // degrees from straight down, positive = forward
    float legBack = 0;
    float armFront = 0;  // degrees from straight down, positive = forward
    float armBack = 0;
    // Independent of the arm angle: moving the arm carries the weapon along but does not turn it.
    float weapon = 60;  // degrees from straight up, positive = forward
    // Lifts the hip, and everything else in a trousered figure is measured from there, so the feet
    // leave the ground as well.
    float bob = 0;
    float lean = 0;  // degrees, positive = forward
    int face = 0;    // 0 normal, 1 hurt, 2 knocked out, 3 shouting
};

// The folder field, not the position, names the output directory. The first entry also appears on
// the app icons.
Style styles[9] = {
    // 01 rookie Jimmy: messy brown hair, green tunic, wooden stick.
    {"01",
     206,
     58,
     0,
     {255, 220, 186, 255},
     {140, 86, 40, 255},
     {96, 178, 80, 255},
     {120, 90, 60, 255},
     {110, 70, 40, 255},
     {220, 190, 90, 255},
     {0, 0, 0, 0},
     false,
     Hat::MESSY,
     Weapon::STICK,
     {180, 230, 120, 255},
     244},
    // 02 hero Chris: blond spikes, blue tunic, red cape, sword.
    {"02",
     206,
     58,
     0,
     {255, 220, 186, 255},
     {250, 210, 80, 255},
     {60, 120, 220, 255},
     {60, 60, 90, 255},
     {120, 70, 40, 255},
     {250, 220, 90, 255},
     {220, 50, 50, 255},
     true,
     Hat::SPIKY,
     Weapon::SWORD,
     {140, 210, 255, 255},
     244},
    // 03 ninja Rita: purple outfit, mask and ponytail, kunai.
    {"03",
     204,
     50,
     0,
     {255, 222, 196, 255},
     {60, 40, 70, 255},
     {110, 70, 150, 255},
     {70, 50, 100, 255},
     {50, 40, 60, 255},
     {230, 60, 90, 255},
     {0, 0, 0, 0},
     false,
     Hat::NINJA,
     Weapon::KUNAI,
     {250, 120, 200, 255},
     244},
    // 04 big eater Tom: round orange body, bandana, fork.
    {"04",
     204,
     84,
     16,
     {255, 214, 176, 255},
     {120, 70, 30, 255},
     {250, 150, 50, 255},
     {90, 80, 140, 255},
     {100, 60, 30, 255},
     {240, 70, 60, 255},
     {0, 0, 0, 0},
     false,
     Hat::BANDANA,
     Weapon::FORK,
     {255, 190, 80, 255},
     244},
    // 05 prince Alexander: tall, crown, white and gold, purple cape, rapier.
    {"05",
     278,
     62,
     0,
     {255, 224, 196, 255},
     {250, 226, 140, 255},
     {250, 250, 255, 255},
     {110, 80, 170, 255},
     {90, 60, 120, 255},
     {240, 190, 50, 255},
     {130, 70, 190, 255},
     true,
     Hat::CROWN,
     Weapon::RAPIER,
     {255, 230, 110, 255},
     300},
    // 06 veteran Olson: horned helmet, beard, brown armour, axe.
    {"06",
     206,
     66,
     4,
     {240, 196, 160, 255},
     {210, 210, 214, 255},
     {150, 100, 60, 255},
     {90, 70, 50, 255},
     {70, 50, 30, 255},
     {190, 190, 200, 255},
     {0, 0, 0, 0},
     false,
     Hat::HORNED,
     Weapon::AXE,
     {255, 140, 70, 255},
     244},
    // 07 Wanda: a walking teddy bear.
    {"07",
     252,
     74,
     10,
     {200, 140, 90, 255},
     {170, 110, 66, 255},
     {200, 140, 90, 255},
     {200, 140, 90, 255},
     {150, 96, 56, 255},
     {240, 110, 150, 255},
     {0, 0, 0, 0},
     false,
     Hat::BEAR,
     Weapon::NONE,
     {250, 160, 200, 255},
     284},
    // 08 knight Alan: silver armour, plume, lance.
    {"08",
     206,
     62,
     0,
     {255, 220, 186, 255},
     {200, 40, 50, 255},
     {200, 206, 220, 255},
     {150, 156, 170, 255},
     {110, 116, 130, 255},
     {60, 90, 180, 255},
     {50, 80, 170, 255},
     true,
     Hat::KNIGHT,
     Weapon::LANCE,
     {200, 220, 255, 255},
     244},
    // 09 Star Rider: red suit, helmet with visor, star blade, scarf.
    {"09",
     206,
     60,
     0,
     {255, 220, 186, 255},
     {250, 250, 250, 255},
     {220, 40, 50, 255},
     {40, 40, 60, 255},
     {250, 250, 250, 255},
     {250, 210, 40, 255},
     {250, 210, 40, 255},
     true,
     Hat::SUPER,
     Weapon::STAR,
     {255, 240, 90, 255},
     244},
};

struct Point2 {
    float x, y;
};

// Finds the end of an arm or leg. Since y grows upwards, 0 degrees lowers y, 90 points forwards
// and 180 straight up: from (0, 100) with length 40, 90 degrees leads to (40, 100).
Point2 polar(Point2 from, float length, float degreesFromDown) {
    float a = degreesFromDown * PI / 180.0f;
    return Point2{from.x + std::sin(a) * length, from.y - std::cos(a) * length};
}

// Point along a weapon held at hand, angle from straight up (positive forward).
Point2 along(Point2 hand, float degreesFromUp, float distance, float side) {
    // Here 0 degrees points up, unlike in polar. Distance runs along the weapon and side across
    // it: at 0 degrees a positive side is to the right, at 90 degrees it is downwards.
    float a = degreesFromUp * PI / 180.0f;
    float dx = std::sin(a);
    float dy = std::cos(a);
    return Point2{hand.x + dx * distance + dy * side, hand.y + dy * distance - dx * side};
}

void drawWeapon(Pen& pen, const Style& s, Point2 hand, float angle) {
    // Lets each weapon be described as if it stood upright in the hand. The first number is the
    // distance from the hand, negative towards the butt end, and the second the offset across.
    auto p = [&](float d, float side) {
        Point2 q = along(hand, angle, d, side);
        return Point{q.x, q.y};
    };
    Rgba steel = {226, 232, 242, 255};
    Rgba wood = {160, 104, 56, 255};
    Rgba gold = {246, 196, 50, 255};
    switch (s.weapon) {
        case Weapon::STICK: {
            Point a = p(-14, 0), b = p(62, 0);
            pen.limb(a.x, a.y, b.x, b.y, 9, wood);
            Point k = p(40, 3);
            pen.dot(k.x, k.y, 3, darker(wood, 0.3f));
            break;
        }
        case Weapon::SWORD:
        case Weapon::RAPIER: {
            // Sword and rapier are one shape with other measures: the point lies 12 beyond len, at
            // 86 for the sword and 98 for the rapier, which has little more than half the blade
            // width.
            float len = s.weapon == Weapon::SWORD ? 74 : 86;
            float w = s.weapon == Weapon::SWORD ? 6 : 3.5f;
            pen.polygon({p(8, -w), p(len, -w), p(len + 12, 0), p(len, w), p(8, w)}, steel);
            Point g0 = p(6, -15), g1 = p(6, 15);
            // The cross guard covers the start of the blade at 8, and the grip reaches past the
            // hand to -12.
            pen.limb(g0.x, g0.y, g1.x, g1.y, 6, gold);
            Point h0 = p(4, 0), h1 = p(-12, 0);
            pen.limb(h0.x, h0.y, h1.x, h1.y, 6, s.weapon == Weapon::SWORD ? rgb(120, 70, 40) : gold);
            break;
        }
        case Weapon::KUNAI: {
            pen.polygon({p(8, -7), p(40, 0), p(8, 7)}, steel);
            Point h0 = p(8, 0), h1 = p(-8, 0);
            pen.limb(h0.x, h0.y, h1.x, h1.y, 5, rgb(60, 40, 70));
            Point r = p(-12, 0);
            pen.circle(r.x, r.y, 4, s.trim);
            break;
        }
        case Weapon::FORK: {
            Point a = p(-12, 0), b = p(50, 0);
            pen.limb(a.x, a.y, b.x, b.y, 6, steel);
            // The crossbar spans 48 to 54, overlapping both the handle, which ends at 50, and the
            // prongs, which start at 52.
            pen.polygon({p(48, -13), p(54, -13), p(54, 13), p(48, 13)}, steel);
            for (float side : {-11.0f, 0.0f, 11.0f}) {
                Point t0 = p(52, side), t1 = p(76, side);
                pen.limb(t0.x, t0.y, t1.x, t1.y, 4, steel);
            }
            break;
        }
        case Weapon::AXE: {
            Point a = p(-14, 0), b = p(68, 0);
            pen.limb(a.x, a.y, b.x, b.y, 8, wood);
            // The blade lies entirely on the positive side, so it faces forwards when the axe is
            // held upright.
            pen.polygon({p(46, 2), p(40, 30), p(58, 36), p(74, 30), p(66, 2)}, steel);
            break;
        }
        case Weapon::LANCE: {
            Point a = p(-24, 0), b = p(60, 0);
            pen.limb(a.x, a.y, b.x, b.y, 8, rgb(90, 110, 170));
            pen.polygon({p(56, -8), p(98, 0), p(56, 8)}, steel);
            // The guard widens towards the hand and is drawn last, so it covers the shaft there.
            pen.polygon({p(0, -14), p(18, -8), p(18, 8), p(0, 14)}, gold);
            break;
        }
        case Weapon::STAR: {
            Point a = p(-10, 0), b = p(46, 0);
            pen.limb(a.x, a.y, b.x, b.y, 6, rgb(250, 250, 250));
            Point c = p(60, 0);
            pen.star(c.x, c.y, 18, 8, gold);
            break;
        }
        // drawFigure does not call this function for unarmed figures; the case completes the
        // switch.
        case Weapon::NONE:
            break;
    }
}

// Draws the eyes and then, where the headgear leaves room, a cheek and the mouth. All offsets are
// fractions of the head radius, so a face keeps its proportions on a larger head.
void drawEyes(Pen& pen, const Style& s, float hx, float hy, float r, int face) {
    // Both eyes sit to the right of the head's centre, which turns the face in the walking
    // direction. With a radius of 41.2 they are about 7 and 26 pixels off centre.
    float e1 = hx + r * 0.18f;
    float e2 = hx + r * 0.62f;
    float ey = hy - r * 0.02f;
    if (s.hat == Hat::SUPER) {
        // The visor hides the eyes; it shows two bright slits instead.
        return;
    }
    if (face == 0 || face == 3) {
        for (float ex : {e1, e2}) {
            pen.dotEllipse(ex, ey, r * 0.11f, r * 0.17f, 0, INK);
            pen.dot(ex + r * 0.03f, ey + r * 0.07f, r * 0.045f, rgb(255, 255, 255));
        }
    } else if (face == 1) {
        // Two strokes per eye form a > on the left and a < on the right, the look of eyes squeezed
        // shut.
        pen.line(e1 - r * 0.1f, ey + r * 0.1f, e1 + r * 0.08f, ey, r * 0.07f, INK);
        pen.line(e1 + r * 0.08f, ey, e1 - r * 0.1f, ey - r * 0.1f, r * 0.07f, INK);
        pen.line(e2 + r * 0.1f, ey + r * 0.1f, e2 - r * 0.08f, ey, r * 0.07f, INK);
        pen.line(e2 - r * 0.08f, ey, e2 + r * 0.1f, ey - r * 0.1f, r * 0.07f, INK);
    } else {
        // Any remaining face value, in practice 2, gets crossed eyes.
        for (float ex : {e1, e2}) {
            pen.line(ex - r * 0.1f, ey - r * 0.1f, ex + r * 0.1f, ey + r * 0.1f, r * 0.07f, INK);
            pen.line(ex - r * 0.1f, ey + r * 0.1f, ex + r * 0.1f, ey - r * 0.1f, r * 0.07f, INK);
        }
    }
    // The ninja's cloth covers this part of the face, and the bear receives a snout in
    // drawHeadwear instead.
    if (s.hat == Hat::NINJA || s.hat == Hat::BEAR) {
        return;
    }
    pen.dotEllipse(hx + r * 0.42f, hy - r * 0.38f, r * 0.12f, r * 0.07f, 0,
                   withAlpha(rgb(255, 120, 120), 120));
    // The hurt and the shouting face have an open mouth; the normal and the knocked-out face share
    // the short line.
    if (face == 3 || face == 1) {
        pen.dotEllipse(hx + r * 0.5f, hy - r * 0.45f, r * 0.1f, r * 0.12f, 0, rgb(150, 40, 50));
    } else {
        pen.line(hx + r * 0.38f, hy - r * 0.45f, hx + r * 0.58f, hy - r * 0.42f, r * 0.06f, INK);
    }
}

// Runs twice per figure: with isBack before the body, for what must disappear behind head and
// shoulders, and without it after the face, for what lies on top. All measures are fractions of
// the head radius.
void drawHeadwear(Pen& pen, const Style& s, float hx, float hy, float r, bool isBack) {
    switch (s.hat) {
        case Hat::MESSY:
            if (isBack) {
                pen.ellipse(hx - r * 0.15f, hy + r * 0.2f, r * 0.95f, r * 0.85f, 0, s.hair);
            } else {
                // Four tufts, 0.45 radii apart and 0.64 wide, overlap into one fringe; each is
                // tilted 10 degrees further than the last.
                for (int i = 0; i < 4; ++i) {
                    float x = hx - r * 0.7f + i * r * 0.45f;
                    pen.ellipse(x, hy + r * 0.62f, r * 0.32f, r * 0.26f, -20.0f + i * 10, s.hair);
                }
            }
            break;
        case Hat::SPIKY:
            if (isBack) {
                std::vector<Point> spikes;
                // Seven points run from 9 to 171 degrees over the head, from back to front. Even
                // ones lie at 1.35 radii and odd ones at 0.9, which makes four spikes with three
                // notches between them.
                for (int i = 0; i <= 6; ++i) {
                    float a = PI * (0.05f + 0.9f * i / 6.0f);
                    float rr = (i % 2 == 0) ? r * 1.35f : r * 0.9f;
                    spikes.push_back(Point{hx - std::cos(a) * rr * 1.05f, hy + std::sin(a) * rr});
                }
                spikes.push_back(Point{hx - r, hy - r * 0.2f});
                pen.polygon(spikes, s.hair);
            } else {
                pen.polygon({{hx - r * 0.3f, hy + r * 0.9f},
                             {hx + r * 0.95f, hy + r * 0.55f},
                             {hx + r * 0.4f, hy + r * 0.35f},
                             {hx - r * 0.1f, hy + r * 0.5f}},
                            s.hair);
            }
            break;
        case Hat::NINJA:
            if (isBack) {
                pen.ellipse(hx, hy + r * 0.1f, r * 1.02f, r * 1.02f, 0, s.tunic);
                // The second limb starts where the first one ends, so the ponytail bends without a
                // break.
                pen.limb(hx - r * 0.8f, hy + r * 0.5f, hx - r * 1.6f, hy + r * 0.1f, r * 0.35f, s.hair);
                pen.limb(hx - r * 1.6f, hy + r * 0.1f, hx - r * 1.9f, hy - r * 0.5f, r * 0.28f, s.hair);
            } else {
                // Cloth over the face below the eyes, the red band above.
                pen.dotEllipse(hx + r * 0.25f, hy - r * 0.5f, r * 0.85f, r * 0.42f, 0, s.tunic);
                pen.line(hx - r * 0.9f, hy + r * 0.42f, hx + r * 0.95f, hy + r * 0.42f, r * 0.2f, s.trim);
                pen.limb(hx - r * 0.9f, hy + r * 0.42f, hx - r * 1.4f, hy + r * 0.7f, r * 0.12f, s.trim);
            }
            break;
        case Hat::BANDANA:
            if (isBack) {
                pen.ellipse(hx - r * 0.1f, hy + r * 0.1f, r * 0.95f, r * 0.9f, 0, s.hair);
            } else {
                pen.polygon({{hx - r * 0.95f, hy + r * 0.3f},
                             {hx - r * 0.8f, hy + r * 0.85f},
                             {hx + r * 0.3f, hy + r * 1.05f},
                             {hx + r * 0.95f, hy + r * 0.5f},
                             {hx + r * 0.9f, hy + r * 0.3f}},
                            s.trim);
                pen.dot(hx - r * 0.2f, hy + r * 0.7f, r * 0.1f, rgb(255, 255, 255));
                pen.dot(hx + r * 0.4f, hy + r * 0.75f, r * 0.08f, rgb(255, 255, 255));
                pen.limb(hx - r * 0.95f, hy + r * 0.45f, hx - r * 1.4f, hy + r * 0.2f, r * 0.16f, s.trim);
            }
            break;
        case Hat::CROWN:
            if (isBack) {
                pen.ellipse(hx - r * 0.2f, hy - r * 0.1f, r * 1.0f, r * 1.05f, 0, s.hair);
            } else {
                pen.ellipse(hx + r * 0.1f, hy + r * 0.55f, r * 0.85f, r * 0.38f, 0, s.hair);
                // The base lies at 0.8 radii, over the hair band drawn just before it, and the
                // middle spike stands slightly higher than the outer two.
                pen.polygon({{hx - r * 0.55f, hy + r * 0.8f},
                             {hx - r * 0.65f, hy + r * 1.45f},
                             {hx - r * 0.3f, hy + r * 1.15f},
                             {hx, hy + r * 1.55f},
                             {hx + r * 0.3f, hy + r * 1.15f},
                             {hx + r * 0.65f, hy + r * 1.45f},
                             {hx + r * 0.55f, hy + r * 0.8f}},
                            s.trim);
                pen.dot(hx, hy + r * 1.0f, r * 0.1f, rgb(220, 50, 80));
            }
            break;
        case Hat::HORNED:
            if (isBack) {
                // The rear horn is drawn in the back pass so that head and helmet cover its root;
                // the front horn comes after the helmet and sits on it.
                pen.limb(hx - r * 0.7f, hy + r * 0.5f, hx - r * 1.1f, hy + r * 1.2f, r * 0.25f,
                         rgb(250, 240, 210));
            } else {
                pen.ellipse(hx, hy + r * 0.45f, r * 1.02f, r * 0.62f, 0, s.trim);
                pen.line(hx - r, hy + r * 0.2f, hx + r, hy + r * 0.2f, r * 0.12f, darker(s.trim, 0.3f));
                pen.limb(hx + r * 0.6f, hy + r * 0.6f, hx + r * 1.05f, hy + r * 1.3f, r * 0.25f,
                         rgb(250, 240, 210));
                // Grey beard.
                pen.ellipse(hx + r * 0.35f, hy - r * 0.62f, r * 0.62f, r * 0.42f, 0, s.hair);
            }
            break;
        case Hat::BEAR:
            if (isBack) {
                // The rear ear is half hidden by the head drawn later, while the other one lies
                // over the head. That gives the bear its slight turn.
                pen.circle(hx - r * 0.55f, hy + r * 0.8f, r * 0.38f, s.skin);
                pen.dot(hx - r * 0.55f, hy + r * 0.8f, r * 0.2f, s.trim);
            } else {
                pen.circle(hx + r * 0.5f, hy + r * 0.85f, r * 0.34f, s.skin);
                pen.dot(hx + r * 0.5f, hy + r * 0.85f, r * 0.18f, s.trim);
                pen.ellipse(hx + r * 0.55f, hy - r * 0.3f, r * 0.45f, r * 0.34f, 0, rgb(250, 226, 196));
                pen.dotEllipse(hx + r * 0.78f, hy - r * 0.16f, r * 0.14f, r * 0.1f, 0, INK);
                // A stitched patch: she is a toy.
                pen.line(hx - r * 0.5f, hy + r * 0.1f, hx - r * 0.2f, hy - r * 0.3f, r * 0.05f, INK);
                pen.line(hx - r * 0.45f, hy - r * 0.18f, hx - r * 0.28f, hy - r * 0.05f, r * 0.05f, INK);
            }
            break;
        case Hat::KNIGHT:
            if (isBack) {
                pen.ellipse(hx - r * 0.6f, hy + r * 1.1f, r * 0.7f, r * 0.3f, 20, s.hair);
            } else {
                // The shell is 4 percent larger than the head, so no skin shows around it. The
                // face opening and the two dark bars must follow it, or it would cover them.
                pen.ellipse(hx, hy + r * 0.15f, r * 1.04f, r * 1.04f, 0, s.tunic);
                pen.dotEllipse(hx + r * 0.42f, hy - r * 0.02f, r * 0.6f, r * 0.36f, 0, s.skin);
                pen.line(hx - r * 0.1f, hy + r * 0.38f, hx + r * 1.0f, hy + r * 0.38f, r * 0.14f,
                         darker(s.tunic, 0.25f));
                pen.line(hx + r * 0.1f, hy + r * 0.38f, hx + r * 0.1f, hy - r * 0.5f, r * 0.1f,
                         darker(s.tunic, 0.25f));
            }
            break;
        case Hat::SUPER:
            // This helmet encloses the whole head, so there is nothing to draw behind it. Shell,
            // visor, slits and the strip of chin are layered in that order.
            if (!isBack) {
                pen.ellipse(hx, hy + r * 0.1f, r * 1.04f, r * 1.04f, 0, s.hair);
                pen.dotEllipse(hx + r * 0.45f, hy + r * 0.05f, r * 0.55f, r * 0.28f, 0, rgb(40, 60, 110));
                pen.dotEllipse(hx + r * 0.3f, hy + r * 0.1f, r * 0.16f, r * 0.07f, 0, rgb(140, 230, 255));
                pen.dotEllipse(hx + r * 0.7f, hy + r * 0.1f, r * 0.12f, r * 0.07f, 0, rgb(140, 230, 255));
                pen.star(hx - r * 0.3f, hy + r * 0.55f, r * 0.3f, r * 0.13f, s.trim);
                pen.dotEllipse(hx + r * 0.45f, hy - r * 0.5f, r * 0.35f, r * 0.25f, 0, s.skin);
            }
            break;
        case Hat::PRINCESS:
            if (isBack) {
                // Reaches down to 1.9 radii below the head's centre; since the body is drawn
                // afterwards, the hair falls behind the back.
                pen.ellipse(hx - r * 0.3f, hy - r * 0.5f, r * 0.95f, r * 1.4f, 0, s.hair);
            } else {
                pen.ellipse(hx + r * 0.05f, hy + r * 0.55f, r * 0.9f, r * 0.45f, -8, s.hair);
                pen.polygon({{hx - r * 0.4f, hy + r * 0.85f},
                             {hx - r * 0.45f, hy + r * 1.35f},
                             {hx - r * 0.15f, hy + r * 1.1f},
                             {hx + r * 0.1f, hy + r * 1.4f},
                             {hx + r * 0.35f, hy + r * 1.1f},
                             {hx + r * 0.55f, hy + r * 1.3f},
                             {hx + r * 0.5f, hy + r * 0.85f}},
                            s.trim);
            }
            break;
    }
}

// The whole figure, feet at the pen's origin, facing right.
void drawFigure(Pen& pen, const Style& s, const Pose& pose, bool isDress) {
    // Joints are stacked upwards from the feet in shares of the height. For 206 the hip is at 51,
    // the shoulder at 103 and the head's centre at 138 with radius 41, so the bare head ends near
    // 179 and the headgear rises from there.
    float h = s.height;
    float legLen = h * 0.22f;
    // The extra 6 leaves room under the leg's end for the foot.
    float hipY = legLen + 6 + pose.bob;
    float torsoY = hipY + h * 0.14f;
    float shoulderY = hipY + h * 0.25f;
    // The bear's head is a little larger. The tall crowned hero's is reduced, because a fifth of
    // 278 would be 55.6; the factor brings it to about 47, nearer to the 41 of the others.
    float headR =
        (s.hat == Hat::BEAR ? 0.22f : 0.2f) * (s.height > 260 && s.hat == Hat::CROWN ? 0.85f : 1.0f) * h;
    float headY = shoulderY + headR * 0.85f;
    float armLen = h * 0.2f;
    float bw = s.bodyWidth;
    // Lean counts forward as positive, which is a negative turn for the pen. It is set before the
    // first shape so that the whole figure tilts together.
    pen.setRotation(-pose.lean);

    // The near and far joints are set apart around the middle, so both arms and both legs stay
    // visible from the side.
    Point2 shoulderBack{-bw * 0.25f, shoulderY - 4};
    Point2 shoulderFront{bw * 0.18f, shoulderY - 6};
    Point2 handBack = polar(shoulderBack, armLen, pose.armBack);
    Point2 handFront = polar(shoulderFront, armLen, pose.armFront);
    Point2 hipBack{-bw * 0.15f, hipY};
    Point2 hipFront{bw * 0.15f, hipY};
    Point2 footBack = polar(hipBack, legLen, pose.legBack);
    Point2 footFront = polar(hipFront, legLen, pose.legFront);

    if (s.hasCape) {
        // The hem trails against the front leg: at 35 degrees forward its outer corner moves 14
        // pixels further back and the inner one 7.
        float sway = pose.legFront * 0.4f;
        pen.polygon({{-bw * 0.3f, shoulderY + 2},
                     {bw * 0.2f, shoulderY + 2},
                     {-bw * 0.7f - sway * 0.5f, hipY - 10},
                     {-bw * 1.1f - sway, hipY + 6}},
                    s.cape);
    }
    // From here on the order of the calls is the order of depth: far arm, legs, torso, head, face,
    // front headgear, weapon and near arm. Moving a call changes what covers what.
    drawHeadwear(pen, s, bw * 0.05f, headY, headR, true);
    // Far limbs are darkened, which keeps them apart from the near ones in the same colour.
    pen.limb(shoulderBack.x, shoulderBack.y, handBack.x, handBack.y, bw * 0.26f, darker(s.tunic, 0.15f));
    pen.circle(handBack.x, handBack.y, bw * 0.15f, darker(s.skin, 0.08f));
    if (!isDress) {
        pen.limb(hipBack.x, hipBack.y, footBack.x, footBack.y, bw * 0.3f, darker(s.pants, 0.15f));
        // The shoe is set 5 pixels ahead of the leg's end so that the toes point in the walking
        // direction.
        pen.ellipse(footBack.x + 5, footBack.y + 2, bw * 0.24f, bw * 0.15f, 0, darker(s.boots, 0.15f));
        pen.limb(hipFront.x, hipFront.y, footFront.x, footFront.y, bw * 0.3f, s.pants);
        pen.ellipse(footFront.x + 5, footFront.y + 2, bw * 0.24f, bw * 0.15f, 0, s.boots);
    }
    if (isDress) {
        // The hem follows the leg by 0.3 pixels per degree: the walking poses with 20 degrees move
        // it 6 pixels to either side. The legs themselves are not drawn.
        float swing = pose.legFront * 0.3f;
        pen.polygon({{-bw * 0.3f, torsoY + 10},
                     {bw * 0.3f, torsoY + 10},
                     {bw * 0.95f + swing, 8 + pose.bob},
                     {-bw * 0.95f + swing, 8 + pose.bob}},
                    s.tunic);
        pen.line(-bw * 0.88f + swing, 16 + pose.bob, bw * 0.88f + swing, 16 + pose.bob, 6, s.trim);
        // One shoe shows under the skirt. Its height is fixed, so it stays on the ground when the
        // body bobs.
        pen.ellipse(footFront.x * 0.5f + 6, 6, bw * 0.2f, bw * 0.12f, 0, s.boots);
    }
    // Drawn after the legs to cover the hip joints. The belly counts fully in width but only 0.3
    // in height: for hero 04 the half width grows from 42 to 58, the half height by 4.8.
    pen.ellipse(0, torsoY, bw * 0.5f + s.belly, h * 0.16f + s.belly * 0.3f, 0, s.tunic);
    if (s.hat == Hat::SUPER) {
        pen.star(bw * 0.12f, torsoY + 4, 13, 6, s.trim);
    } else if (s.hat == Hat::KNIGHT) {
        pen.dotEllipse(bw * 0.05f, torsoY + 6, bw * 0.3f, h * 0.07f, 0, lighter(s.tunic, 0.4f));
    } else if (s.hat == Hat::BEAR) {
        pen.dotEllipse(bw * 0.1f, torsoY - 4, bw * 0.3f, h * 0.09f, 0, rgb(250, 226, 196));
        pen.dot(bw * 0.1f, torsoY + h * 0.1f, 7, s.trim);
    } else if (!isDress) {
        // The belt widens with the belly, so it still spans a round torso.
        pen.line(-bw * 0.48f - s.belly, hipY + 8, bw * 0.48f + s.belly, hipY + 8, 7, s.trim);
    }
    // Head, face and front headgear must keep this order, since the headgear is meant to cover
    // parts of the face.
    pen.circle(bw * 0.05f, headY, headR, s.skin);
    drawEyes(pen, s, bw * 0.05f, headY, headR, pose.face);
    drawHeadwear(pen, s, bw * 0.05f, headY, headR, false);
    if (s.hasCape && s.hat != Hat::PRINCESS) {
        // The cape itself lies behind the body; this strap across the chest shows what holds it.
        pen.limb(-bw * 0.2f, shoulderY + 4, bw * 0.3f, shoulderY + 4, 8, s.cape);
    }
    // Comes before the near arm so that the hand closes over the grip.
    if (s.weapon != Weapon::NONE) {
        drawWeapon(pen, s, handFront, pose.weapon);
    }
    pen.limb(shoulderFront.x, shoulderFront.y, handFront.x, handFront.y, bw * 0.26f, s.tunic);
    pen.circle(handFront.x, handFront.y, bw * 0.16f, s.skin);
    if (s.hat == Hat::BEAR) {
        pen.dot(handFront.x, handFront.y, bw * 0.08f, s.trim);
    }
}

struct Frame {
    const char* name;
    Pose pose;
};

// The ten frames every hero gets; each name becomes the file name. The first two numbers of a pose
// are the legs, then come the arms, weapon, bob, lean and face.
std::vector<Frame> heroFrames() {
    std::vector<Frame> frames;
    Pose p;
    // The first and third run frames are opposite strides, with arms swinging against the legs.
    // The one between them has the legs nearly together and the body 7 pixels higher.
    p = Pose{35, -32, -35, 35, 70, 0, 6, 0};
    frames.push_back({"run_a", p});
    p = Pose{-6, 10, 8, -8, 60, 7, 6, 0};
    frames.push_back({"run_b", p});
    p = Pose{-32, 35, 35, -35, 50, 0, 6, 0};
    frames.push_back({"run_c", p});
    p = Pose{70, -15, 150, 120, 40, 6, 0, 3};
    frames.push_back({"jump_a", p});
    p = Pose{25, -20, 100, 70, 80, 0, -4, 0};
    frames.push_back({"jump_b", p});
    // The arm is swung 130 degrees backwards, which puts the hand above the shoulder, and the
    // weapon points behind the head.
    p = Pose{25, -25, -130, 20, -60, 0, -6, 3};
    frames.push_back({"attack_w", p});
    p = Pose{40, -30, 80, -20, 100, 0, 10, 3};
    frames.push_back({"attack_a", p});
    p = Pose{30, -30, 160, -10, 20, 2, -4, 3};
    frames.push_back({"attack_b", p});
    p = Pose{-20, 20, 140, 160, -20, 4, -7, 1};
    frames.push_back({"damage", p});
    // The knocked-out frame reuses the damage pose with another face, so a change to that pose
    // affects both.
    p.face = 2;
    frames.push_back({"dead", p});
    return frames;
}

Canvas drawHero(const Style& s, const Pose& pose, bool isDress) {
    Canvas c(180, s.canvasHeight);
    // The origin is left of the middle, leaving 100 pixels in front for the weapon and 80 behind.
    // drawAura relies on the same canvas size and on the same x of 80.
    Pen pen(&c, 80, static_cast<float>(s.canvasHeight) - 4);
    // Has to be set before the figure is drawn, because it applies to the shapes that follow.
    pen.setOutline(3, INK);
    drawFigure(pen, s, pose, isDress);
    return c;
}

// The thrown attack: a crescent slash in the hero's colour (a shuriken for
// the ninja, a star for the star rider).
Canvas drawEffect(const Style& s) {
    Canvas c(160, 160);
    Rgba core = lighter(s.effect, 0.6f);
    if (s.weapon == Weapon::KUNAI) {
        Pen pen(&c, 80, 80);
        pen.setOutline(4, darker(s.effect, 0.5f));
        std::vector<Point> star;
        // Eight corners alternate between radius 52 and 16, giving four blades. The start at 22.5
        // degrees keeps them off the axes.
        for (int i = 0; i < 8; ++i) {
            float a = i * PI / 4 + PI / 8;
            float r = (i % 2 == 0) ? 52.0f : 16.0f;
            star.push_back(Point{std::cos(a) * r, std::sin(a) * r});
        }
        pen.polygon(star, rgb(200, 206, 220));
        pen.dot(0, 0, 9, darker(s.effect, 0.4f));
        c.fillRing(80, 80, 74, 66, withAlpha(s.effect, 120));
        return c;
    }
    if (s.weapon == Weapon::STAR) {
        // Three nested stars, from a faint large one to a small white one, make the centre look
        // brightest.
        c.fillStar(80, 80, 72, 32, 0, withAlpha(s.effect, 110));
        c.fillStar(80, 80, 56, 24, 0, s.effect);
        c.fillStar(80, 80, 30, 13, 0, rgb(255, 255, 255));
        return c;
    }
    // A crescent: the disc around x 40 with radius 76, less the disc around x 18 with radius 64,
    // and nothing left of 40. Along the middle row it runs from 82 to 116.
    c.fillShaded(
        0, 0, 160, 160,
        [](float x, float y) {
            float outer = std::sqrt((x - 40) * (x - 40) + (y - 80) * (y - 80)) - 76;
            // Positive inside the smaller disc, so the maximum below cuts that disc out of the
            // larger one.
            float inner = 64 - std::sqrt((x - 18) * (x - 18) + (y - 80) * (y - 80));
            return std::max(std::max(outer, inner), 40.0f - x);
        },
        [&](float x, float) { return mix(withAlpha(s.effect, 60), s.effect, (x - 40) / 76.0f); });
    // The bright core lies within the first crescent, from 84 to 110 along the middle row, and
    // begins only at x 60 so that the fading ends stay free of it.
    c.fillShaded(
        0, 0, 160, 160,
        [](float x, float y) {
            float outer = std::sqrt((x - 40) * (x - 40) + (y - 80) * (y - 80)) - 70;
            float inner = 62 - std::sqrt((x - 22) * (x - 22) + (y - 80) * (y - 80));
            return std::max(std::max(outer, inner), 60.0f - x);
        },
        [&](float, float) { return withAlpha(core, 230); });
    return c;
}

// The boost aura: a glowing outline with speed streaks, translucent so the
// hero stays visible beneath it.
Canvas drawAura(const Style& s, int phase) {
    // Same size as the hero's own canvas, so the two pictures can be laid over each other without
    // an offset.
    Canvas c(180, s.canvasHeight);
    float cx = 80;
    float cy = s.canvasHeight * 0.55f;
    float rx = 78;
    float ry = s.canvasHeight * 0.5f;
    Rgba glow = lighter(s.effect, 0.3f);
    c.fillShaded(
        0, 0, 180, static_cast<float>(s.canvasHeight),
        [=](float x, float y) {
            // Distance from the centre in units of the ellipse, 1 on its edge. Multiplying the
            // difference by rx gives roughly pixels, so the band reaches 8 pixels to each side of
            // 0.92.
            float k = std::sqrt((x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry));
            return std::fabs(k - 0.92f) * rx - 8;
        },
        [=](float x, float y) {
            float k = std::sqrt((x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry));
            // Alpha falls from 190 on the middle of the band to about 34 at its edge. The max
            // keeps points further out from turning negative.
            return withAlpha(glow, static_cast<int>(190 * std::max(0.0f, 1.0f - std::fabs(k - 0.92f) * 8)));
        });
    for (int i = 0; i < 5; ++i) {
        // The second phase moves the streaks 9 pixels down and shifts each start among 6, 14 and
        // 22, so they flicker when the two pictures alternate.
        float y = s.canvasHeight * (0.2f + 0.15f * i) + phase * 9;
        float x0 = 6 + ((i + phase) % 3) * 8;
        c.strokeLine(x0, y, x0 + 34, y, 6, withAlpha(rgb(255, 255, 255), 170));
    }
    // The two sparkles move in opposite directions between the phases, one down by 12 and one up
    // by 10.
    c.fillStar(cx + 50, cy - ry * 0.6f + phase * 12, 11, 4, phase * 20.0f, rgb(255, 255, 230));
    c.fillStar(cx - 56, cy + ry * 0.3f - phase * 10, 9, 3.5f, phase * 30.0f, rgb(255, 255, 230));
    return c;
}

void writeSpeedEffects(Package* package) {
    for (bool isUp : {true, false}) {
        Canvas c(90, 120);
        Rgba base = isUp ? rgb(80, 220, 110) : rgb(140, 110, 240);
        for (int i = 0; i < 2; ++i) {
            // The chevrons are based on 30 and 74. Each arm is 18 pixels thick, and together they
            // reach from 16 to 112 on a canvas of 120.
            float y = 30 + i * 44;
            std::vector<Point> chevron;
            if (isUp) {
                chevron = {{10, y + 20}, {45, y - 14}, {80, y + 20}, {80, y + 38}, {45, y + 4}, {10, y + 38}};
            } else {
                chevron = {{10, y - 14}, {45, y + 20}, {80, y - 14}, {80, y + 4}, {45, y + 38}, {10, y + 4}};
            }
            c.fillPolygonOutlined(chevron, base, rgb(255, 255, 255), 4);
        }
        package->writePng(
            std::string("Ui/Image/animation/effect/") + (isUp ? "speed_up.png" : "speed_down.png"), c);
    }
}

}  // namespace

// The hero fills a share of the icon's height; a maskable icon keeps it
// within the middle 80 %, the sky running to the edges.
Canvas drawAppIcon(int size, bool isMaskable) {
    const float n = static_cast<float>(size);
    Canvas c(size, size);
    const Rgba skyTop = {120, 200, 250, 255};
    const Rgba skyBottom = {250, 236, 170, 255};
    const float corner = isMaskable ? 0.0f : n * 0.18f;
    c.fillRoundRectGradient(0, 0, n, n, corner, skyTop, skyBottom);
    // A hill the hero runs on.
    c.fillEllipse(n * 0.5f, n * 1.02f, n * 0.75f, n * 0.26f, {96, 178, 80, 255});
    const Style& hero = styles[0];
    const float share = isMaskable ? 0.56f : 0.72f;
    // Brings the hero's height to the wanted share: at 512 pixels a maskable icon gives 286.7 /
    // 206, a scale of about 1.39.
    const float scale = n * share / hero.height;
    // Feet at 0.80 and a share of 0.56 put the upper end at 0.24 of the icon, so the maskable
    // figure keeps clear of the outer tenth at top and bottom.
    Pen pen(&c, n * 0.46f, n * (isMaskable ? 0.80f : 0.88f));
    pen.setScale(scale);
    // The line width is scaled here as well, so small and large icons have outlines of the same
    // relative weight.
    pen.setOutline(3 * scale, INK);
    // The same values as the first run frame, kept separately: a change there does not reach the
    // icons.
    Pose run{35, -32, -35, 35, 70, 0, 6, 0};
    drawFigure(pen, hero, run, false);
    return c;
}

// Separate from write because these files go to the web folder; the caller has to run both.
void HeroPictures::writeAppIcons(Package* package) {
    package->writePng("Web/icon-192.png", drawAppIcon(192, false));
    package->writePng("Web/icon-512.png", drawAppIcon(512, false));
    package->writePng("Web/icon-maskable-512.png", drawAppIcon(512, true));
}

// Each of the nine heroes yields ten frames, one effect and two aura phases, 117 files; the
// princess and the speed marks add two each.
void HeroPictures::write(Package* package) {
    std::vector<Frame> frames = heroFrames();
    for (const Style& s : styles) {
        std::string dir = std::string("Ui/Image/animation/yuusya/") + s.folder + "/";
        for (const Frame& f : frames) {
            package->writePng(dir + f.name + ".png", drawHero(s, f.pose, false));
        }
        package->writePng(dir + "effect.png", drawEffect(s));
        package->writePng(dir + "boost_a.png", drawAura(s, 0));
        package->writePng(dir + "boost_b.png", drawAura(s, 1));
    }
    // Kept out of the style table, since an entry there would also receive the running, jumping
    // and attack frames with their effects.
    Style princess = {"princess",
                      200,
                      56,
                      0,
                      {255, 226, 204, 255},
                      {250, 214, 110, 255},
                      {250, 140, 190, 255},
                      {250, 140, 190, 255},
                      {230, 90, 140, 255},
                      {250, 200, 60, 255},
                      {0, 0, 0, 0},
                      false,
                      Hat::PRINCESS,
                      Weapon::NONE,
                      {255, 180, 220, 255},
                      236};
    // Two opposite strides; the second is 4 pixels higher, which gives the walk a light bounce.
    Pose walkA{20, -20, -20, 20, 0, 0, 0, 0};
    Pose walkB{-20, 20, 20, -20, 0, 4, 0, 0};
    package->writePng("Ui/Image/animation/princess/walk_a.png", drawHero(princess, walkA, true));
    package->writePng("Ui/Image/animation/princess/walk_b.png", drawHero(princess, walkB, true));
    writeSpeedEffects(package);
}

}  // namespace AssetGen
