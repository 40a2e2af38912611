#include "AssetGen/Layouts/GameplayCharacterLayouts.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "App/Scene/Action/Constant.h"
#include "App/Scene/Select/Constant.h"
#include "AssetGen/Layouts/LayoutBuilder.h"
#include "AssetGen/Layouts/MenuStyle.h"
#include "AssetGen/Package/Package.h"

namespace AssetGen {

namespace {

using N = LayoutBuilder::Node;
using V = LayoutBuilder::Value;
using Timeline = LayoutBuilder::Timeline;
namespace Action = App::Scene::Action;
namespace Select = App::Scene::Select;

// Hero pictures are 180 wide with the feet at x = 80, four pixels above the
// bottom edge. The body node is 160 wide, so that the game, which centres a
// body on the feet by its width, puts the feet right under the unit.
const double HERO_BODY_WIDTH = 160;
const double HERO_FEET_X = 80;
const double PICTURE_WIDTH = 180;
const double FEET_MARGIN = 4;
// A tile of the select list (five across the design width).
const double SELECT_TILE_WIDTH = MenuStyle::WIDTH / 5;
const double SELECT_TILE_HEIGHT = 460;

struct Key {
    int frame;
    const char* picture;
};

// Flip-book frames: each picture holds until the next one.
void pictures(Timeline& timeline, const std::string& node, const std::string& dir,
              const std::vector<Key>& keys) {
    for (const Key& k : keys) {
        timeline.key(node, "image", k.frame, V(dir + k.picture + ".png"), false);
    }
}

struct Size {
    int width = 0;
    int height = 0;
};

Size pictureSize(Package* package, const std::string& path) {
    Size size;
    if (!package->getPictureSize(path, &size.width, &size.height)) {
        std::fprintf(stderr, "assetgen: layouts need %s, which was not written\n", path.c_str());
        size.width = static_cast<int>(PICTURE_WIDTH);
        size.height = 244;
    }
    return size;
}

// The hero's body: run, jump (the fall shows from frame 60 of the jump),
// two alternating attacks, a hurt blink and the defeat.
void writeHeroBody(Package* package, const std::string& folder) {
    const std::string dir = "Ui/Image/animation/yuusya/" + folder + "/";
    const Size size = pictureSize(package, dir + "run_a.png");
    const double ay = FEET_MARGIN / size.height;

    LayoutBuilder doc(N::node("Basic"));
    N body = N::panel("Body").size(HERO_BODY_WIDTH, size.height - FEET_MARGIN);
    body.add(N::sprite("Image", dir + "run_a.png")
                 .anchor(HERO_FEET_X / PICTURE_WIDTH, ay)
                 .position(HERO_FEET_X, 0));
    doc.getRoot().add(body);

    Timeline& t = doc.getTimeline();
    t.animation(Action::UI_UNIT_RUN_ANIMATION, 0, 32)
        .animation(Action::UI_UNIT_JUMP_ANIMATION, 34, 114)
        .animation(Action::UI_UNIT_ATTACK_ANIMATION, 116, 134)
        .animation(Action::UI_UNIT_ATTACK2_ANIMATION, 136, 154)
        .animation(Action::UI_UNIT_DAMAGE_ANIMATION, 156, 186)
        .animation(Action::UI_UNIT_DEAD_ANIMATION, 188, 230);
    pictures(t, "Body/Image", dir,
             {{0, "run_a"},
              {8, "run_b"},
              {16, "run_c"},
              {24, "run_b"},
              // Rising until the top of the jump (about 27 frames), falling after.
              {34, "jump_a"},
              {62, "jump_b"},
              {116, "attack_w"},
              {120, "attack_a"},
              {127, "attack_b"},
              {136, "attack_b"},
              {140, "attack_a"},
              {147, "attack_w"},
              {156, "damage"},
              {188, "dead"}});
    // Hurt: a red flash and a blink.
    t.key("Body/Image", "color", 0, V::rgb(255, 255, 255), false)
        .key("Body/Image", "color", 156, V::rgb(255, 130, 130))
        .key("Body/Image", "color", 172, V::rgb(255, 255, 255));
    t.key("Body/Image", "opacity", 0, V(255), false)
        .key("Body/Image", "opacity", 156, V(255))
        .key("Body/Image", "opacity", 161, V(110))
        .key("Body/Image", "opacity", 166, V(255))
        .key("Body/Image", "opacity", 171, V(110))
        .key("Body/Image", "opacity", 176, V(255));
    // Defeat: a hop, then he falls over backwards about his feet.
    t.key("Body/Image", "position", 0, V::vec2(HERO_FEET_X, 0), false)
        .key("Body/Image", "position", 188, V::vec2(HERO_FEET_X, 0))
        .key("Body/Image", "position", 196, V::vec2(HERO_FEET_X, 50))
        .key("Body/Image", "position", 206, V::vec2(HERO_FEET_X, 0));
    t.key("Body/Image", "rotation", 0, V(0), false)
        .key("Body/Image", "rotation", 190, V(0))
        .key("Body/Image", "rotation", 206, V(-80));
    doc.write(package, "Ui/Layer/Animation/Yuusya/" + folder + "/Basic.csb");
}

// The hero running on the select screen; the screen finds the body widget by
// the name "Run", tints it while the hero is locked and plays the whole timeline.
void writeHeroWalk(Package* package, const std::string& folder) {
    const std::string dir = "Ui/Image/animation/yuusya/" + folder + "/";
    // Placed like the princess of the same list, so that all stand on the tiles' shadows.
    LayoutBuilder doc(N::node("HeroRun").size(SELECT_TILE_WIDTH, SELECT_TILE_HEIGHT));
    doc.getRoot().add(N::imageView(Select::UI_HERO_RUN, dir + "run_a.png").anchor(0.125, 0).position(79, 44));
    Timeline& t = doc.getTimeline();
    t.duration(32);
    pictures(t, Select::UI_HERO_RUN, dir, {{0, "run_a"}, {8, "run_b"}, {16, "run_c"}, {24, "run_b"}});
    doc.write(package, "Ui/Layer/Animation/Yuusya/" + folder + "/Run.csb");
}

// The thrown attack. The game takes the first child of the first child of the
// content as the moving picture and hurts what its bounds (grown by 20) touch,
// so the picture flies forward at body height: its rectangle reaches every
// monster's, from the small ones near the ground to the tall ones.
void writeHeroEffect(Package* package, const std::string& folder) {
    const std::string picture = "Ui/Image/animation/yuusya/" + folder + "/effect.png";
    pictureSize(package, picture);
    LayoutBuilder doc(N::node("Effect"));
    N holder = N::panel("Holder").size(100, 100);
    holder.add(N::sprite("Slash", picture).anchor(0.5, 0.5).position(40, 120));
    doc.getRoot().add(holder);
    doc.getTimeline()
        .duration(18)
        .key("Holder/Slash", "position", 0, V::vec2(40, 120))
        .key("Holder/Slash", "position", 18, V::vec2(260, 120))
        .key("Holder/Slash", "scale", 0, V(0.7))
        .key("Holder/Slash", "scale", 6, V(1.0))
        .key("Holder/Slash", "opacity", 0, V(255))
        .key("Holder/Slash", "opacity", 12, V(255))
        .key("Holder/Slash", "opacity", 18, V(0));
    // The ninja's shuriken and the star rider's star spin as they fly.
    if (folder == "03" || folder == "09") {
        doc.getTimeline()
            .key("Holder/Slash", "rotation", 0, V(0))
            .key("Holder/Slash", "rotation", 18, V(540));
    }
    doc.write(package, "Ui/Layer/Animation/Yuusya/" + folder + "/Effect.csb");
}

// The boost aura over the hero, played looping while the boost lasts. The
// game gives it the body's position and scale, so it uses the body's frame.
// Root names of character layouts stay clear of the play screen's node names
// ("Boost", "Enemy"): the loaded content widget takes the root's name and
// lives inside the play screen.
void writeHeroBoost(Package* package, const std::string& folder) {
    const std::string dir = "Ui/Image/animation/yuusya/" + folder + "/";
    const Size size = pictureSize(package, dir + "boost_a.png");
    LayoutBuilder doc(N::node("BoostAura"));
    N body = N::panel("Body").size(HERO_BODY_WIDTH, size.height - FEET_MARGIN);
    body.add(N::sprite("Aura", dir + "boost_a.png")
                 .anchor(HERO_FEET_X / PICTURE_WIDTH, FEET_MARGIN / size.height)
                 .position(HERO_FEET_X, 0));
    doc.getRoot().add(body);
    Timeline& t = doc.getTimeline();
    t.duration(16);
    pictures(t, "Body/Aura", dir, {{0, "boost_a"}, {8, "boost_b"}});
    t.key("Body/Aura", "opacity", 0, V(255))
        .key("Body/Aura", "opacity", 8, V(190))
        .key("Body/Aura", "opacity", 16, V(255));
    doc.write(package, "Ui/Layer/Animation/Yuusya/" + folder + "/Boost.csb");
}

// Arrows beside the hero's head after a speed item: up and green for faster,
// down and purple for slower. Shared by every hero.
void writeSpeed(Package* package) {
    const std::string dir = "Ui/Image/animation/effect/";
    pictureSize(package, dir + "speed_up.png");
    LayoutBuilder doc(N::node("Efect"));
    N holder = N::panel("Holder").size(HERO_BODY_WIDTH, 240);
    holder.add(N::sprite("Arrow", dir + "speed_up.png").anchor(0.5, 0.5).position(190, 170).opacity(0));
    doc.getRoot().add(holder);
    Timeline& t = doc.getTimeline();
    t.animation(Action::UI_HERO_SPEED_UP_ANIMATION, 0, 40)
        .animation(Action::UI_HERO_SPEED_DOWN_ANIMATION, 42, 82);
    t.key("Holder/Arrow", "image", 0, V(dir + "speed_up.png"), false)
        .key("Holder/Arrow", "image", 42, V(dir + "speed_down.png"), false);
    t.key("Holder/Arrow", "position", 0, V::vec2(190, 150))
        .key("Holder/Arrow", "position", 40, V::vec2(190, 240), false)
        .key("Holder/Arrow", "position", 42, V::vec2(190, 240))
        .key("Holder/Arrow", "position", 82, V::vec2(190, 150));
    t.key("Holder/Arrow", "opacity", 0, V(0))
        .key("Holder/Arrow", "opacity", 8, V(255))
        .key("Holder/Arrow", "opacity", 30, V(255))
        .key("Holder/Arrow", "opacity", 40, V(0), false)
        .key("Holder/Arrow", "opacity", 42, V(0))
        .key("Holder/Arrow", "opacity", 50, V(255))
        .key("Holder/Arrow", "opacity", 72, V(255))
        .key("Holder/Arrow", "opacity", 82, V(0));
    doc.write(package, "Ui/Layer/Animation/Efect.csb");
}

// A monster: walk, attack (looped while near the hero) and the defeat, after
// which the game removes it. Monster pictures have the feet at the middle of
// the bottom edge, so the body is as wide as the picture.
void writeMonster(Package* package, const std::string& folder) {
    const std::string dir = "Ui/Image/animation/enemy/" + folder + "/";
    const Size size = pictureSize(package, dir + "run_a.png");
    const double feetX = size.width / 2.0;
    LayoutBuilder doc(N::node("Monster"));
    N body = N::panel("Body").size(size.width, size.height - FEET_MARGIN);
    body.add(N::sprite("Image", dir + "run_a.png").anchor(0.5, FEET_MARGIN / size.height).position(feetX, 0));
    doc.getRoot().add(body);
    Timeline& t = doc.getTimeline();
    t.animation(Action::UI_UNIT_RUN_ANIMATION, 0, 30)
        .animation(Action::UI_UNIT_ATTACK_ANIMATION, 32, 56)
        .animation(Action::UI_UNIT_DAMAGE_ANIMATION, 58, 100);
    pictures(t, "Body/Image", dir,
             {{0, "run_a"}, {15, "run_b"}, {32, "attack_a"}, {44, "attack_b"}, {58, "damage"}});
    t.key("Body/Image", "position", 0, V::vec2(feetX, 0), false)
        .key("Body/Image", "position", 58, V::vec2(feetX, 0))
        .key("Body/Image", "position", 68, V::vec2(feetX, 70))
        .key("Body/Image", "position", 82, V::vec2(feetX, 0));
    t.key("Body/Image", "opacity", 0, V(255), false)
        .key("Body/Image", "opacity", 58, V(255))
        .key("Body/Image", "opacity", 64, V(120))
        .key("Body/Image", "opacity", 70, V(255))
        .key("Body/Image", "opacity", 84, V(255))
        .key("Body/Image", "opacity", 100, V(0));
    doc.write(package, "Ui/Layer/Animation/Enemy/" + folder + ".csb");
}

}  // namespace

void GameplayCharacterLayouts::write(Package* package) {
    for (int i = 1; i <= 9; ++i) {
        const std::string folder = "0" + std::to_string(i);
        writeHeroBody(package, folder);
        writeHeroWalk(package, folder);
        writeHeroEffect(package, folder);
        writeHeroBoost(package, folder);
        writeMonster(package, folder);
    }
    writeSpeed(package);
}

}  // namespace AssetGen
