/*
 * Builds a set of layouts, pictures and sounds in memory and writes them below a root folder.
 * write() is the one way in: it asks the private builders for each layout as JSON text and stores
 * it under its path, next to plain coloured pictures and a generated sound. popup() and oneChild()
 * hold the shapes that several layouts share. Nothing is kept between calls.
 */
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "AssetGen/Layouts/LayoutBuilder.h"
#include "Support/PngFiles.h"
#include "Support/SoundFiles.h"

namespace TestSupport {

// A small game package for running the action scene in tests and benches:
// the root frame, the run's layout and overlays, hero, effect and monster
// animations, and block, background and icon pictures of known sizes.
//
// Block pieces are 100 x 480 (ends) and 400 x 480 (middles) pixels; a block
// is scaled by 960 / 480 = 2, so it is 2 × (200 + 400 n) = 400 + 800 n wide
// for its n = 3 … 5 middle pieces: 2800, 3600 or 4400.
class ActionPackage {
public:
    // This width and the next stand again as literals in write(), where the pieces are drawn;
    // change them together, or code that computes with the constants no longer fits the pictures.
    static constexpr float BLOCK_END_WIDTH = 100.0f;
    static constexpr float BLOCK_MIDDLE_WIDTH = 400.0f;
    static constexpr float BLOCK_SCALE = 2.0f;

    static void write(const std::string& root) {
        // Captures root by reference, which is fine as it is used within this call alone. Layouts
        // and pictures go through the same writer as the sounds, as plain bytes under a path.
        auto put = [&root](const std::string& path, const std::string& bytes) {
            SoundFiles::write(root, path, bytes);
        };
        put("Ui/Layer/Frame.csb", frame());
        put("Ui/Layer/GamePlay/Main.csb", mainScreen());
        put("Ui/Layer/GamePlay/HowTo.csb", howTo());
        put("Ui/Layer/GamePlay/Pause.csb", pause());
        put("Ui/Layer/GamePlay/GameOver.csb", gameOver());
        put("Ui/Layer/Animation/Efect.csb", speed());
        // The folder names are 01 to 09. The fixed leading zero works for one digit only: 10 would
        // become 010. All nine folders get the same content, so a test may pick any number.
        for (int i = 1; i <= 9; ++i) {
            const std::string folder = "0" + std::to_string(i);
            put("Ui/Layer/Animation/Yuusya/" + folder + "/Basic.csb", hero());
            put("Ui/Layer/Animation/Yuusya/" + folder + "/Effect.csb", effect());
            put("Ui/Layer/Animation/Yuusya/" + folder + "/Boost.csb", boost());
            put("Ui/Layer/Animation/Enemy/" + folder + ".csb", monster());
        }
        // Drawn once and used for both stages; the end piece serves as the start as well as the
        // end of a block.
        const std::string endPiece = PngFiles::solid(100, 480, 120, 90, 40);
        const std::string middlePiece = PngFiles::solid(400, 480, 90, 160, 60);
        for (const char* dir : {"Ui/Image/gameplay/stage/forest/", "Ui/Image/gameplay/stage/wild_land/"}) {
            const std::string base = dir;
            put(base + "cross_start.png", endPiece);
            put(base + "cross_end.png", endPiece);
            for (int i = 1; i <= 3; ++i) put(base + "stage0" + std::to_string(i) + ".png", middlePiece);
            const std::string backPiece = PngFiles::solid(80, 40, 100, 140, 220);
            // Three times of day, two numbers and two files for each make 12 background pictures
            // per stage, all of the same 80 x 40 size.
            for (const char* time : {"morning", "evening", "night"}) {
                for (int i = 1; i <= 2; ++i) {
                    const std::string name = base + "stage_back/" + time + "0" + std::to_string(i);
                    put(name + "_btm.png", backPiece);
                    put(name + ".png", backPiece);
                }
            }
        }
        put("Ui/Image/common/ico_coin.png", PngFiles::solid(64, 64, 250, 210, 40));
        put("Ui/Image/common/item_up.png", PngFiles::solid(64, 96, 240, 60, 60));
        put("Ui/Image/common/item_down.png", PngFiles::solid(64, 96, 60, 60, 240));
        // Effects and music all get a sound made with the same arguments, so they can be told
        // apart by name but not by content.
        for (const char* sound : {"se_attack", "se_boost", "se_speedup", "se_speeddown", "se_coin",
                                  "se_damage", "se_jump", "se_land", "se_scene", "bgm_play", "bgm_main"}) {
            put(std::string("Sounds/ogg/") + sound + ".ogg", SoundFiles::vorbis(44100, 22050));
        }
    }

private:
    using Layout = AssetGen::LayoutBuilder;
    using Node = AssetGen::LayoutBuilder::Node;

    // A design-sized panel.
    static Node screen(const std::string& name) { return Node::panel(name).size(1704, 960); }

    static std::string frame() {
        // Centred on the 1704 x 960 screen by its lower left corner: (1704 − 600) / 2 = 552 and
        // (960 − 400) / 2 = 280.
        Node back = Node::panel("Back").position(552, 280).size(600, 400);
        const std::pair<const char*, const char*> labels[] = {{"LabelError", "error"},
                                                              {"LabelWarning", "warning"},
                                                              {"LabelOverlap", "overlap"},
                                                              {"LabelStorage", "storage"}};
        for (const auto& label : labels) back.add(Node("Text", label.first).string(label.second));
        back.add(Node("Button", "BtnOk").position(300, 80).size(200, 80));
        Layout doc(Node::node("Frame")
                       .add(screen("Panel"))
                       .add(screen("Spinner").touchEnabled(true))
                       .add(screen("ErrorPopUp").touchEnabled(true).add(std::move(back))));
        // back is moved into the tree here, so its labels and its button must have been added
        // before.
        doc.getTimeline().duration(60).animation("Move", 0, 30).animation("Stop", 30, 60);
        return doc.toJson();
    }

    // The world panels inside the play area, the read-outs, the four
    // controls (the jump area on the left, the attack area on the right) and
    // the popup panel on top. The footer sits two levels below the layout's
    // content, so that its third ancestor is the layout animation.
    static std::string mainScreen() {
        Node scroll = screen("PanelScroll");
        // Listed from the back to the front, with the stage's background first.
        for (const char* world : {"StageBack", "Stage", "Enemy", "Coin", "Yuusya"}) scroll.add(screen(world));
        Node hearts = Node::panel("PanelHert").position(0, 800).size(400, 80);
        // The centres lie 70 apart, at 40, 110, 180, 250 and 320. With a width of 60 that leaves
        // 10 between hearts, and the last one ends at 350, inside the panel's 400.
        for (int i = 1; i <= 5; ++i) {
            hearts.add(Node::widget("0" + std::to_string(i)).position(40 + 70 * (i - 1), 40).size(60, 60));
        }
        // The two touch areas are placed by their lower left corners: jump covers x 0 to 700 and
        // attack 1004 to 1704, flush with the right edge. The footer panel spans 702 to 1002 and
        // starts at height 720, above both, so a touch on the boost button cannot land in either
        // area. Moving or widening one of them has to keep that gap.
        Layout doc(
            Node::node("Main")
                .add(std::move(scroll))
                .add(Node("ImageView", "ImageJump")
                         .anchor(0, 0)
                         .position(0, 0)
                         .size(700, 700)
                         .touchEnabled(true))
                .add(Node("ImageView", "ImageAttack")
                         .anchor(0, 0)
                         .position(1004, 0)
                         .size(700, 700)
                         .touchEnabled(true))
                .add(Node::panel("PanelHeader")
                         .position(0, 880)
                         .size(1704, 80)
                         .add(Node("Text", "DistanceNum").position(200, 40).string("0m"))
                         .add(Node("LoadingBar", "DistanceGauge")
                                  .position(852, 40)
                                  .size(600, 20)
                                  .set("percent", 0)))
                .add(std::move(hearts))
                .add(Node::panel("PanelInfo")
                         .position(1200, 800)
                         .size(400, 80)
                         .add(Node("Text", "CoinNum").position(60, 40).string("0"))
                         .add(Node("Text", "ScoreNum").position(200, 40).string("0"))
                         .add(Node("Text", "ComboNum").position(340, 40).string("0")))
                .add(Node::panel("FooterBack")
                         .position(702, 720)
                         .size(300, 160)
                         .add(Node::panel("PanelFooter")
                                  .size(300, 160)
                                  .add(Node("LoadingBar", "BoostGauge")
                                           .position(150, 30)
                                           .size(280, 20)
                                           .set("percent", 0))
                                  .add(Node("Button", "Boost").position(150, 100).size(200, 80))
                                  .add(Node::widget("BoostAnimation").position(150, 100).size(220, 100))))
                .add(Node("Button", "BtnPause").position(1640, 900).size(100, 80))
                .add(screen("PanelPopup")));
        doc.getTimeline().duration(30);
        return doc.toJson();
    }

    // Four full-size panels lie on top of each other, with no one of them hidden here. The buttons
    // are added after them, so that they are not covered.
    static std::string howTo() {
        Node root = Node::node("HowTo");
        for (int i = 1; i <= 4; ++i) root.add(screen("Panel0" + std::to_string(i)));
        root.add(Node("Button", "BtnPrev").position(400, 300).size(200, 100))
            .add(Node("Button", "BtnNext").position(1300, 300).size(200, 100))
            .add(Node("Button", "BtnClose").position(852, 300).size(200, 100));
        return Layout(std::move(root)).toJson();
    }

    // A full-screen touch-catching back holding buttons 240 x 100 at height 400.
    static std::string popup(const std::string& name,
                             std::initializer_list<std::pair<const char*, int>> buttons) {
        Node back = screen("Back").touchEnabled(true);
        for (const auto& button : buttons)
            back.add(Node("Button", button.first).position(button.second, 400).size(240, 100));
        return Layout(Node::node(name).add(std::move(back))).toJson();
    }

    static std::string pause() { return popup("Pause", {{"BtnTwitter", 600}, {"BtnRevival", 1100}}); }

    static std::string gameOver() {
        return popup("GameOver", {{"BtnRevival", 500}, {"BtnTwitter", 852}, {"BtnEnd", 1200}});
    }

    // A top node with one child panel of a size, and its timeline's ranges.
    static std::string oneChild(const std::string& top, const std::string& child, double w, double h,
                                int duration, std::initializer_list<std::pair<const char*, int>> rangeEnds) {
        Layout doc(Node::node(top).add(Node::panel(child).size(w, h)));
        doc.getTimeline().duration(duration);
        // The list names just the last frame of each range; a range starts where the one before it
        // ended, the first at 0. For speed() that gives SpeedUp 0 to 30 and SpeedDown 30 to 60.
        // The ends must therefore rise and not pass the duration. An empty list leaves the
        // timeline without named ranges.
        int start = 0;
        for (const auto& range : rangeEnds) {
            doc.getTimeline().animation(range.first, start, range.second);
            start = range.second;
        }
        return doc.toJson();
    }

    // A body 120 wide; the jump range is long enough for a fall that starts
    // at its frame 60.
    static std::string hero() {
        // Jump runs from 30 to 100, which is 70 frames, so its own frame 60 is frame 90 of the
        // timeline and still inside. Shortening Jump to 60 frames or fewer would lose it. The last
        // end, 200, equals the duration.
        return oneChild("Basic", "Body", 120, 200, 200,
                        {{"Run", 30},
                         {"Jump", 100},
                         {"Attack", 115},
                         {"Attack2", 130},
                         {"Damage", 160},
                         {"GameOver", 200}});
    }

    // The moving picture is the first child of the first child of the
    // content: a 200 x 50 slash in front of the feet that travels 100 to the
    // right. At frame 0 the effect's rectangle is (−20, 13.75, 310, 107.5).
    static std::string effect() {
        // The slash is placed by its centre: at x 200 with a width of 200 it covers 100 to 300 of
        // the holder, and so reaches past the holder's own 200.
        Layout doc(Node::node("Effect").add(Node::panel("Holder").size(200, 100).add(
            Node("ImageView", "Slash").anchor(0.5, 0.5).position(200, 50).size(200, 50))));
        // The keys find their node by the path Holder/Slash, so renaming either node means
        // changing both keys. The second key sits on the last frame, 20, by which the slash covers
        // 200 to 400.
        doc.getTimeline()
            .duration(20)
            .key("Holder/Slash", "position", 0, Layout::Value::vec2(200, 50))
            .key("Holder/Slash", "position", 20, Layout::Value::vec2(300, 50));
        return doc.toJson();
    }

    // No ranges: the aura has a length of 30 frames but no animation that can be asked for by
    // name.
    static std::string boost() { return oneChild("BoostAura", "Aura", 120, 200, 30, {}); }

    static std::string speed() {
        return oneChild("Efect", "Arrow", 120, 200, 60, {{"SpeedUp", 30}, {"SpeedDown", 60}});
    }

    // Run, Attack and Damage take 30 frames each and fill the 90 without a gap. The body is 160
    // wide, against the hero's 120.
    static std::string monster() {
        return oneChild("Enemy", "Body", 160, 200, 90, {{"Run", 30}, {"Attack", 60}, {"Damage", 90}});
    }
};

}  // namespace TestSupport
