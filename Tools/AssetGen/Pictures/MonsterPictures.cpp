/*
 * Draws nine monsters in code and stores five pictures of each in the package: two running, two
 * attacking and one hurt. A table pairs each output folder with a canvas size, a scale and a
 * drawing function. For every picture drawMonster makes a fresh canvas and pen and hands the pen
 * to that function with a Pose, so the frames of one monster differ only through the Pose, apart
 * from the tint added to the hurt one. The drawing functions measure heights up from the ground,
 * face the monster towards +x and paint back to front, so the order of calls decides which part
 * covers which.
 */
#include "AssetGen/Pictures/MonsterPictures.h"

#include <cmath>
#include <string>
#include <vector>

#include "AssetGen/Drawing/Canvas.h"
#include "AssetGen/Drawing/Pen.h"
#include "AssetGen/Package/Package.h"

namespace AssetGen {

namespace {

const Rgba INK = {40, 26, 40, 255};
const Rgba WHITE = {255, 255, 255, 255};

// One pose of a monster: walking step (-1 to 1), bob, attack (0 rest, 1 lunge)
// and whether it is hurt.
struct Pose {
    // The sign swaps the legs. With feet at -8 - step * 16 and 8 + step * 16, a step of 1 spreads
    // them to -24 and 24, while -1 crosses them to 8 and -8.
    float step = 0;
    // Added to the height of the hip or body centre. Walking feet sit at fixed heights, so a bob
    // stretches the legs and does not lift the monster off the ground.
    float bob = 0;
    // Moves arms, weapons and heads in proportion, but a mouth only opens above 0.5. The frames
    // use 0.2 for the wind-up and 1 for the strike.
    float attack = 0;
    // Changes only the face: crossed eyes and no brows. The colour wash of the hurt picture is
    // added afterwards by tintHurt.
    bool isHurt = false;
};

// A hurt eye is a cross of the same radius, and the iris colour is then ignored. Otherwise the
// iris sits off centre towards +x, so the monster looks where it is going. For r = 10 it is 3
// forward with radius 5.5, reaching 8.5 and so staying inside the white.
void eye(Pen& pen, float x, float y, float r, bool isHurt, Rgba iris = INK) {
    if (isHurt) {
        pen.line(x - r, y - r, x + r, y + r, r * 0.45f, INK);
        pen.line(x - r, y + r, x + r, y - r, r * 0.45f, INK);
        return;
    }
    pen.circle(x, y, r, WHITE);
    pen.dot(x + r * 0.3f, y, r * 0.55f, iris);
    pen.dot(x + r * 0.45f, y + r * 0.25f, r * 0.2f, WHITE);
}

// Angry brow over an eye.
void brow(Pen& pen, float x, float y, float r) {
    // The stroke falls towards the front, which gives the frown: for r = 10 it runs from 15 above
    // the eye centre down to 9 above it. Callers leave it out when the eye is a cross.
    pen.line(x - r * 1.1f, y + r * 1.5f, x + r * 1.1f, y + r * 0.9f, r * 0.45f, INK);
}

// Callers pass the pose's attack value as open, so it works as a switch: 0.2 gives the closed line
// with a single tooth, 1 the open mouth with two. All measures are fractions of w, so the teeth
// keep their place at any size.
void mouth(Pen& pen, float x, float y, float w, float open) {
    if (open > 0.5f) {
        pen.ellipse(x, y, w * 0.5f, w * 0.35f, 0, rgb(120, 20, 40));
        pen.flatPolygon(
            {{x - w * 0.3f, y + w * 0.25f}, {x - w * 0.18f, y + w * 0.05f}, {x - w * 0.06f, y + w * 0.3f}},
            WHITE);
        pen.flatPolygon(
            {{x + w * 0.06f, y + w * 0.3f}, {x + w * 0.18f, y + w * 0.05f}, {x + w * 0.3f, y + w * 0.25f}},
            WHITE);
    } else {
        pen.line(x - w * 0.4f, y, x + w * 0.4f, y - w * 0.05f, w * 0.1f, INK);
        pen.flatPolygon({{x + w * 0.1f, y}, {x + w * 0.2f, y - w * 0.2f}, {x + w * 0.3f, y}}, WHITE);
    }
}

// The feet stay on the ground while body, eyes and mouth shift up to 10 forward in an attack. The
// body also flattens from 52 to 48, as if pressed into the lunge.
void tsunomaru(Pen& pen, const Pose& p) {
    Rgba body = {236, 110, 150, 255};
    float y = 70 + p.bob;
    pen.ellipse(-22 + p.step * 8, 12, 20, 12, 0, darker(body, 0.3f));
    pen.ellipse(22 - p.step * 8, 12, 20, 12, 0, darker(body, 0.2f));
    // Painted before the body, which hides its lower edge and makes it seem to grow out of the
    // head.
    pen.polygon({{-6, y + 40}, {10, y + 82}, {22, y + 36}}, rgb(250, 244, 220));
    pen.ellipse(p.attack * 10, y, 58, 52 - p.attack * 4, 0, body);
    pen.dotEllipse(-18 + p.attack * 10, y + 22, 18, 10, 20, withAlpha(WHITE, 90));
    eye(pen, 16 + p.attack * 10, y + 8, 13, p.isHurt);
    eye(pen, 44 + p.attack * 10, y + 8, 11, p.isHurt);
    mouth(pen, 30 + p.attack * 10, y - 24, 28, p.attack);
}

// Everything above the feet is placed relative to hip, so the bob moves the whole upper body
// together. The leg painted first is darker and reads as the far one.
void ghoul(Pen& pen, const Pose& p) {
    Rgba skin = {150, 180, 140, 255};
    Rgba rag = {110, 80, 130, 255};
    float hip = 58 + p.bob;
    pen.limb(-8, hip, -8 - p.step * 16, 10, 16, darker(skin, 0.2f));
    pen.limb(8, hip, 8 + p.step * 16, 10, 16, skin);
    pen.polygon({{-30, hip + 80},
                 {24, hip + 86},
                 {34, hip - 6},
                 {18, hip - 20},
                 {4, hip - 4},
                 {-10, hip - 22},
                 {-30, hip - 4}},
                rag);
    // Shared by both arms so that they stretch together: from 30 at rest to 56 at full attack,
    // with the hands rising by 10 to 12 as well.
    float reach = 30 + p.attack * 26;
    pen.limb(10, hip + 70, reach, hip + 60 - p.attack * 10, 13, skin);
    pen.circle(reach + 4, hip + 58 - p.attack * 10, 9, skin);
    pen.circle(14, hip + 110, 34, skin);
    pen.dotEllipse(2, hip + 136, 22, 8, 10, darker(skin, 0.3f));
    eye(pen, 22, hip + 114, 9, p.isHurt, rgb(220, 40, 40));
    eye(pen, 40, hip + 112, 7, p.isHurt, rgb(220, 40, 40));
    mouth(pen, 32, hip + 92, 22, p.attack);
    pen.limb(-4, hip + 72, reach - 10, hip + 70 - p.attack * 12, 13, darker(skin, 0.1f));
}

void tanaka(Pen& pen, const Pose& p) {
    Rgba suit = {70, 80, 110, 255};
    Rgba skin = {250, 210, 170, 255};
    float hip = 66 + p.bob;
    pen.limb(-8, hip, -8 - p.step * 14, 12, 15, darker(suit, 0.2f));
    pen.ellipse(-6 - p.step * 14, 10, 14, 8, 0, INK);
    pen.limb(8, hip, 8 + p.step * 14, 12, 15, suit);
    pen.ellipse(12 + p.step * 14, 10, 14, 8, 0, INK);
    pen.ellipse(0, hip + 36, 32, 46, 0, suit);
    pen.flatPolygon({{-6, hip + 76}, {6, hip + 76}, {10, hip + 30}, {0, hip + 20}, {-10, hip + 30}}, WHITE);
    pen.flatPolygon({{-4, hip + 70}, {4, hip + 70}, {6, hip + 34}, {0, hip + 28}, {-6, hip + 34}},
                    rgb(220, 50, 60));
    pen.circle(4, hip + 108, 32, skin);
    pen.ellipse(-6, hip + 132, 26, 10, 0, rgb(60, 50, 50));
    // Round glasses and a worried moustache.
    pen.setOutline(0, INK);
    pen.line(-2, hip + 110, 40, hip + 110, 3, INK);
    // Puts back the width of 3 that drawMonster set. Without it the moustache, arm and case below
    // would be drawn with the outline still switched off.
    pen.setOutline(3, INK);
    if (p.isHurt) {
        eye(pen, 14, hip + 110, 8, true);
        eye(pen, 32, hip + 110, 8, true);
    } else {
        pen.circle(14, hip + 110, 10, rgb(230, 240, 255));
        pen.circle(34, hip + 110, 10, rgb(230, 240, 255));
        pen.dot(17, hip + 110, 4, INK);
        pen.dot(37, hip + 110, 4, INK);
    }
    pen.dotEllipse(26, hip + 92, 10, 4, 0, rgb(60, 50, 50));
    // The hand and all four corners of the case use this one offset, so the case stays in the hand
    // as it swings. At full attack both go up 70 and forward 21.
    float arm = p.attack * 70;
    pen.limb(6, hip + 60, 24 + arm * 0.3f, hip + 30 + arm, 11, suit);
    pen.polygon({{20 + arm * 0.3f, hip + 28 + arm},
                 {54 + arm * 0.3f, hip + 28 + arm},
                 {54 + arm * 0.3f, hip + 2 + arm},
                 {20 + arm * 0.3f, hip + 2 + arm}},
                rgb(140, 90, 50));
}

void dobrin(Pen& pen, const Pose& p) {
    Rgba skin = {120, 190, 80, 255};
    float hip = 56 + p.bob;
    pen.limb(-8, hip, -8 - p.step * 16, 10, 17, darker(skin, 0.2f));
    pen.limb(8, hip, 8 + p.step * 16, 10, 17, skin);
    pen.ellipse(0, hip + 34, 30, 40, 0, skin);
    pen.polygon({{-30, hip + 14}, {30, hip + 14}, {24, hip - 14}, {-24, hip - 14}}, rgb(150, 100, 60));
    // Degrees from straight up, growing towards the front, which is why sine gives x and cosine
    // gives y. At rest -40 leans the club back over the shoulder; at full attack 90 points it
    // level ahead.
    float club = -40 + p.attack * 130;
    float a = club * 3.14159f / 180.0f;
    float hx = 22, hy = hip + 44;
    pen.limb(hx, hy, hx + std::sin(a) * 80, hy + std::cos(a) * 80, 14, rgb(160, 110, 60));
    pen.circle(hx + std::sin(a) * 80, hy + std::cos(a) * 80, 16, rgb(150, 100, 56));
    pen.limb(0, hip + 58, hx, hy, 12, skin);
    // The ears come before the head circle so that it covers their inner ends.
    pen.polygon({{-20, hip + 110}, {-58, hip + 126}, {-24, hip + 92}}, skin);
    pen.polygon({{30, hip + 110}, {60, hip + 134}, {36, hip + 92}}, skin);
    pen.circle(6, hip + 100, 34, skin);
    eye(pen, 16, hip + 104, 9, p.isHurt, rgb(240, 200, 20));
    eye(pen, 36, hip + 102, 8, p.isHurt, rgb(240, 200, 20));
    if (!p.isHurt) {
        brow(pen, 16, hip + 104, 9);
        brow(pen, 36, hip + 102, 8);
    }
    mouth(pen, 24, hip + 80, 26, p.attack);
}

void dullahan(Pen& pen, const Pose& p) {
    Rgba armour = {70, 70, 90, 255};
    Rgba trim = {170, 140, 60, 255};
    float hip = 96 + p.bob;
    // Painted first so that it hangs behind legs and armour. Only the two lower corners follow the
    // step, so the hem sways while the shoulders stay put.
    pen.polygon(
        {{-60, hip + 130}, {10, hip + 130}, {-30 - p.step * 10, hip - 40}, {-90 - p.step * 10, hip - 30}},
        rgb(120, 20, 40));
    pen.limb(-14, hip, -14 - p.step * 22, 14, 24, darker(armour, 0.2f));
    pen.limb(14, hip, 14 + p.step * 22, 14, 24, armour);
    pen.ellipse(20 + p.step * 22, 12, 22, 12, 0, darker(armour, 0.3f));
    pen.ellipse(0, hip + 62, 48, 72, 0, armour);
    pen.line(-30, hip + 20, 30, hip + 20, 8, trim);
    pen.polygon({{-56, hip + 124}, {56, hip + 124}, {44, hip + 96}, {-44, hip + 96}}, trim);
    // No head on the neck: a wisp of blue flame instead.
    pen.ellipse(0, hip + 138, 16, 20, 0, rgb(120, 200, 255));
    pen.dot(0, hip + 134, 8, rgb(230, 250, 255));
    // The head, carried under the arm.
    pen.limb(-30, hip + 100, 30, hip + 56, 18, armour);
    pen.circle(40, hip + 50, 26, rgb(220, 220, 230));
    // The face belongs to the carried head, so hurt and attack show here and not above the neck.
    eye(pen, 48, hip + 54, 7, p.isHurt, rgb(200, 30, 40));
    mouth(pen, 50, hip + 36, 16, p.attack);
    // The sword arm.
    float sword = -20 + p.attack * 110;
    float a = sword * 3.14159f / 180.0f;
    pen.limb(30, hip + 104, 56, hip + 80, 16, armour);
    // A triangle from the grip to two tip corners, turned like the other weapons from -20 degrees
    // at rest to 90. The corners differ in both x and y because a sideways offset alone would
    // leave no thickness once the blade is level: there they lie at (150, hip + 80) and (162, hip
    // + 70).
    pen.polygon({{56, hip + 80},
                 {56 + std::sin(a) * 100 - 6, hip + 80 + std::cos(a) * 100},
                 {56 + std::sin(a) * 100 + 6, hip + 80 + std::cos(a) * 100 - 10}},
                rgb(210, 216, 230));
}

void arachne(Pen& pen, const Pose& p) {
    Rgba shell = {90, 50, 110, 255};
    Rgba skin = {210, 190, 240, 255};
    float y = 70 + p.bob;
    // The far legs, painted before the body. Neighbours lift in turn: with step 1 the knees of
    // legs 0 and 2 rise by 10 and those of 1 and 3 drop by 10, while the feet stay at height 8.
    for (int i = 0; i < 4; ++i) {
        float kx = -60 + i * 40;
        float lift = (i % 2 == 0 ? p.step : -p.step) * 10;
        pen.limb(kx * 0.4f, y, kx - 12, y + 44 + lift, 10, darker(shell, 0.25f));
        pen.limb(kx - 12, y + 44 + lift, kx - 20, 8, 8, darker(shell, 0.25f));
    }
    pen.ellipse(-36, y + 10, 54, 40, 0, shell);
    pen.dot(-46, y + 18, 10, rgb(220, 60, 80));
    for (int i = 0; i < 4; ++i) {
        float kx = -40 + i * 38;
        // The signs are the reverse of the far row's, so near and far legs with the same index
        // move against each other.
        float lift = (i % 2 == 0 ? -p.step : p.step) * 10;
        pen.limb(kx * 0.4f, y, kx + 10, y + 50 + lift, 10, shell);
        pen.limb(kx + 10, y + 50 + lift, kx + 18, 6, 8, shell);
    }
    pen.ellipse(14, y + 60, 22, 40, 0, skin);
    pen.ellipse(14, y + 46, 26, 16, 0, shell);
    pen.ellipse(8, y + 126, 30, 44, 0, rgb(60, 20, 70));
    pen.circle(18, y + 118, 26, skin);
    eye(pen, 28, y + 122, 7, p.isHurt, rgb(200, 20, 60));
    eye(pen, 42, y + 121, 6, p.isHurt, rgb(200, 20, 60));
    mouth(pen, 34, y + 104, 14, p.attack);
    // Added to x and y at both ends of the white strand, so it keeps its shape and stays attached
    // to the hand as the arm goes forward and up.
    float reach = p.attack * 30;
    pen.limb(20, y + 84, 50 + reach, y + 70 + reach, 9, skin);
    pen.limb(50 + reach, y + 70 + reach, 62 + reach, y + 86 + reach, 5, WHITE);
}

void cyclops(Pen& pen, const Pose& p) {
    Rgba skin = {240, 170, 110, 255};
    float hip = 92 + p.bob;
    // The same angle convention as the other clubs, from -70 degrees behind the head to 80 in
    // front. The club and its arm are painted before the body, so the body covers them where they
    // cross.
    float club = -70 + p.attack * 150;
    float a = club * 3.14159f / 180.0f;
    float hx = -46, hy = hip + 120;
    pen.limb(hx, hy, hx + std::sin(a) * 86, hy + std::cos(a) * 86, 22, rgb(140, 90, 50));
    pen.circle(hx + std::sin(a) * 86, hy + std::cos(a) * 86, 24, rgb(130, 84, 46));
    pen.limb(-40, hip + 100, hx, hy, 22, darker(skin, 0.1f));
    pen.limb(-24, hip, -24 - p.step * 20, 14, 30, darker(skin, 0.2f));
    pen.limb(10, hip, 10 + p.step * 20, 14, 30, skin);
    pen.ellipse(-10, hip + 70, 62, 84, 0, skin);
    pen.polygon({{-66, hip + 30}, {48, hip + 30}, {40, hip - 16}, {-58, hip - 16}}, rgb(110, 80, 50));
    pen.circle(-4, hip + 168, 44, skin);
    pen.polygon({{-14, hip + 204}, {-4, hip + 240}, {8, hip + 204}}, rgb(250, 240, 210));
    if (p.isHurt) {
        eye(pen, 10, hip + 172, 14, true);
    } else {
        pen.circle(10, hip + 172, 20, WHITE);
        pen.dot(16, hip + 172, 10, rgb(60, 120, 200));
        pen.dot(18, hip + 172, 5, INK);
        brow(pen, 10, hip + 176, 14);
    }
    mouth(pen, 12, hip + 140, 34, p.attack);
    pen.limb(20, hip + 100, 50 + p.attack * 10, hip + 60, 20, skin);
}

void beelzebub(Pen& pen, const Pose& p) {
    Rgba body = {60, 70, 60, 255};
    float y = 130 + p.bob;
    // Degrees added to the tilt of both wings. The two running frames have steps 1 and -1, so the
    // upper wing swings between 48 and 12 and the lower one between 8 and -28.
    float flap = p.step * 18;
    pen.ellipse(-30, y + 50, 56, 26, 30 + flap, withAlpha(rgb(200, 230, 255), 200));
    pen.ellipse(-50, y + 20, 50, 22, -10 + flap, withAlpha(rgb(200, 230, 255), 170));
    for (int i = 0; i < 3; ++i) {
        pen.limb(-20 + i * 18, y - 30, -26 + i * 18 + p.step * 6, y - 80, 6, INK);
    }
    pen.ellipse(-26, y - 6, 50, 40, -15, body);
    for (int i = 0; i < 3; ++i) {
        pen.line(-60 + i * 22, y + 10 - i * 4, -50 + i * 22, y - 34 - i * 4, 5, rgb(200, 170, 40));
    }
    pen.ellipse(24, y + 10, 40, 36, 0, darker(body, 0.1f));
    // Moves only the eyes and the mouthpart, so the head itself stays where it is during an
    // attack.
    float lunge = p.attack * 14;
    if (p.isHurt) {
        eye(pen, 40 + lunge, y + 26, 12, true);
        eye(pen, 16 + lunge, y + 30, 10, true);
    } else {
        pen.circle(40 + lunge, y + 26, 18, rgb(200, 30, 30));
        pen.circle(14 + lunge, y + 30, 15, rgb(180, 20, 30));
        pen.dot(46 + lunge, y + 32, 5, rgb(255, 180, 180));
        pen.dot(18 + lunge, y + 36, 4, rgb(255, 180, 180));
    }
    pen.limb(54 + lunge, y - 8, 70 + lunge + p.attack * 10, y - 24, 6, INK);
    pen.polygon({{-6, y + 46}, {-14, y + 84}, {6, y + 48}}, rgb(230, 220, 200));
    pen.polygon({{28, y + 46}, {40, y + 84}, {40, y + 44}}, rgb(230, 220, 200));
}

void dragon(Pen& pen, const Pose& p) {
    Rgba scale = {70, 160, 90, 255};
    Rgba belly = {240, 220, 140, 255};
    float hip = 96 + p.bob;
    pen.polygon({{-40, hip + 150}, {-110, hip + 230}, {-96, hip + 170}, {-130, hip + 180}, {-90, hip + 110}},
                rgb(200, 60, 60));
    pen.limb(-40, hip + 10, -100, hip - 40, 30, scale);
    pen.limb(-100, hip - 40, -126, hip - 70, 18, scale);
    pen.polygon({{-126, hip - 70}, {-140, hip - 50}, {-112, hip - 60}}, rgb(200, 60, 60));
    pen.limb(-20, hip, -20 - p.step * 20, 16, 32, darker(scale, 0.2f));
    pen.limb(16, hip, 16 + p.step * 20, 16, 32, scale);
    pen.ellipse(24 + p.step * 20, 14, 24, 12, 0, darker(scale, 0.2f));
    pen.ellipse(-4, hip + 70, 56, 86, 0, scale);
    pen.ellipse(14, hip + 64, 30, 66, 0, belly);
    for (int i = 0; i < 4; ++i) {
        pen.line(0, hip + 20 + i * 30, 30, hip + 20 + i * 30, 3, darker(belly, 0.25f));
    }
    // Carries the whole head, with horns, eye, jaw and flame, forward by up to 16. A new part of
    // the head must add it too, or it will be left behind in the attack frames.
    float neck = p.attack * 16;
    pen.limb(0, hip + 130, 20 + neck, hip + 176, 34, scale);
    pen.ellipse(38 + neck, hip + 186, 46, 34, -10, scale);
    pen.ellipse(72 + neck, hip + 172, 26, 18, -10, belly);
    pen.polygon({{10 + neck, hip + 210}, {-14 + neck, hip + 250}, {26 + neck, hip + 214}},
                rgb(250, 240, 210));
    pen.polygon({{30 + neck, hip + 214}, {24 + neck, hip + 256}, {44 + neck, hip + 214}}, rgb(250, 240, 210));
    eye(pen, 50 + neck, hip + 196, 10, p.isHurt, rgb(240, 180, 20));
    if (!p.isHurt) {
        brow(pen, 50 + neck, hip + 196, 10);
    }
    // The same threshold as in mouth, so the flame appears only in the second attack frame. It is
    // drawn without an outline, and the width must be set back to 3 for the arm and claw that
    // follow.
    if (p.attack > 0.5f) {
        pen.ellipse(84 + neck, hip + 164, 14, 10, 0, rgb(120, 20, 30));
        pen.setOutline(0, INK);
        pen.ellipse(104 + neck, hip + 160, 18, 12, 0, rgb(255, 160, 40));
        pen.ellipse(104 + neck, hip + 160, 10, 7, 0, rgb(255, 240, 120));
        pen.setOutline(3, INK);
    } else {
        pen.line(58 + neck, hip + 168, 90 + neck, hip + 170, 3, INK);
    }
    pen.limb(20, hip + 100, 48 + p.attack * 10, hip + 76, 18, scale);
    pen.polygon({{46, hip + 70}, {60, hip + 66}, {54, hip + 80}}, WHITE);
}

struct Kind {
    const char* folder;
    int width;
    int height;
    // Shrinks the larger drawings to fit their canvas. The dragon's horn tip is at 96 + 256 = 352
    // units, and 352 * 0.86 is about 303, inside the 326 pixels above its ground line.
    float scale;
    void (*draw)(Pen&, const Pose&);
};

// Folder names must differ, or two monsters would get the same file paths. Keep the length in step
// with the rows: a spare entry would have a null folder and a null draw, and write uses both
// unchecked.
const Kind KINDS[9] = {
    {"01", 150, 170, 1.0f, tsunomaru}, {"02", 130, 214, 1.0f, ghoul},      {"03", 130, 228, 1.0f, tanaka},
    {"04", 150, 228, 1.0f, dobrin},    {"05", 230, 296, 0.95f, dullahan},  {"06", 210, 296, 1.0f, arachne},
    {"07", 250, 326, 0.88f, cyclops},  {"08", 230, 250, 0.92f, beelzebub}, {"09", 270, 330, 0.86f, dragon},
};

Canvas drawMonster(const Kind& kind, const Pose& pose) {
    Canvas c(kind.width, kind.height);
    // The origin is the middle of the ground line, 4 pixels above the bottom edge, which leaves
    // room for the outline under the feet.
    Pen pen(&c, kind.width * 0.5f, static_cast<float>(kind.height) - 4);
    pen.setMirror(true);
    pen.setScale(kind.scale);
    pen.setOutline(3, INK);
    kind.draw(pen, pose);
    return c;
}

// A hit flash: the picture washed towards white and red.
void tintHurt(Canvas* c) {
    for (int y = 0; y < c->getHeight(); ++y) {
        for (int x = 0; x < c->getWidth(); ++x) {
            Rgba p = c->get(x, y);
            // Empty pixels are skipped so that the background stays clear and only the monster
            // takes the colour.
            if (p.a == 0) {
                continue;
            }
            // The tint carries the pixel's own alpha, so mixing changes the colour without making
            // soft edges more or less opaque.
            Rgba t = mix(p, rgb(255, 120, 120, p.a), 0.45f);
            // Overwrite: blend onto a cleared pixel.
            c->blend(x, y, rgb(0, 0, 0, 0), 0);
            c->blend(x, y, t, 1.0f);
        }
    }
}

}  // namespace

// The running frames use opposite steps, so alternating them swaps the legs, and the second sits 5
// higher. The attack frames go from a slight 0.2 to the full 1.
void MonsterPictures::write(Package* package) {
    for (const Kind& kind : KINDS) {
        std::string dir = std::string("Ui/Image/animation/enemy/") + kind.folder + "/";
        package->writePng(dir + "run_a.png", drawMonster(kind, Pose{1, 0, 0, false}));
        package->writePng(dir + "run_b.png", drawMonster(kind, Pose{-1, 5, 0, false}));
        package->writePng(dir + "attack_a.png", drawMonster(kind, Pose{0.5f, 0, 0.2f, false}));
        package->writePng(dir + "attack_b.png", drawMonster(kind, Pose{-0.5f, 3, 1, false}));
        // Kept in a variable because tintHurt changes the canvas in place, which must happen
        // before it is written.
        Canvas hurt = drawMonster(kind, Pose{0, 0, 0, true});
        tintHurt(&hurt);
        package->writePng(dir + "damage.png", hurt);
    }
}

}  // namespace AssetGen
