#pragma once

#include <string>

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
    static constexpr float BLOCK_END_WIDTH = 100.0f;
    static constexpr float BLOCK_MIDDLE_WIDTH = 400.0f;
    static constexpr float BLOCK_SCALE = 2.0f;

    static void write(const std::string& root) {
        auto put = [&root](const std::string& path, const std::string& bytes) {
            SoundFiles::write(root, path, bytes);
        };
        put("Ui/Layer/Frame.csb", FRAME);
        put("Ui/Layer/GamePlay/Main.csb", MAIN);
        put("Ui/Layer/GamePlay/HowTo.csb", HOW_TO);
        put("Ui/Layer/GamePlay/Pause.csb", PAUSE);
        put("Ui/Layer/GamePlay/GameOver.csb", GAME_OVER);
        put("Ui/Layer/Animation/Efect.csb", SPEED);
        for (int i = 1; i <= 9; ++i) {
            const std::string folder = "0" + std::to_string(i);
            put("Ui/Layer/Animation/Yuusya/" + folder + "/Basic.csb", HERO);
            put("Ui/Layer/Animation/Yuusya/" + folder + "/Effect.csb", EFFECT);
            put("Ui/Layer/Animation/Yuusya/" + folder + "/Boost.csb", BOOST);
            put("Ui/Layer/Animation/Enemy/" + folder + ".csb", MONSTER);
        }
        const std::string endPiece = PngFiles::solid(100, 480, 120, 90, 40);
        const std::string middlePiece = PngFiles::solid(400, 480, 90, 160, 60);
        for (const char* dir : {"Ui/Image/gameplay/stage/forest/", "Ui/Image/gameplay/stage/wild_land/"}) {
            const std::string base = dir;
            put(base + "cross_start.png", endPiece);
            put(base + "cross_end.png", endPiece);
            for (int i = 1; i <= 3; ++i) put(base + "stage0" + std::to_string(i) + ".png", middlePiece);
            const std::string backPiece = PngFiles::solid(80, 40, 100, 140, 220);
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
        for (const char* sound : {"se_attack", "se_boost", "se_speedup", "se_speeddown", "se_coin",
                                  "se_damage", "se_jump", "se_land", "se_scene", "bgm_play", "bgm_main"}) {
            put(std::string("Sounds/ogg/") + sound + ".ogg", SoundFiles::vorbis(44100, 22050));
        }
    }

    static constexpr const char* FRAME = R"({"format":"brindlemoor-layout","version":1,
"root":{"kind":"Node","name":"Frame","children":[
  {"kind":"Layout","name":"Panel","size":[1704,960]},
  {"kind":"Layout","name":"Spinner","size":[1704,960],"touchEnabled":true},
  {"kind":"Layout","name":"ErrorPopUp","size":[1704,960],"touchEnabled":true,"children":[
     {"kind":"Layout","name":"Back","position":[552,280],"size":[600,400],"children":[
        {"kind":"Text","name":"LabelError","text":"error"},
        {"kind":"Text","name":"LabelWarning","text":"warning"},
        {"kind":"Text","name":"LabelOverlap","text":"overlap"},
        {"kind":"Text","name":"LabelStorage","text":"storage"},
        {"kind":"Button","name":"BtnOk","position":[300,80],"size":[200,80]}]}]}]},
"timeline":{"duration":60,"animations":[{"name":"Move","start":0,"end":30},{"name":"Stop","start":30,"end":60}]}})";

    // The world panels inside the play area, the read-outs, the four
    // controls (the jump area on the left, the attack area on the right) and
    // the popup panel on top. The footer sits two levels below the layout's
    // content, so that its third ancestor is the layout animation.
    static constexpr const char* MAIN = R"({"format":"brindlemoor-layout","version":1,
"root":{"kind":"Node","name":"Main","children":[
  {"kind":"Layout","name":"PanelScroll","size":[1704,960],"children":[
     {"kind":"Layout","name":"StageBack","size":[1704,960]},
     {"kind":"Layout","name":"Stage","size":[1704,960]},
     {"kind":"Layout","name":"Enemy","size":[1704,960]},
     {"kind":"Layout","name":"Coin","size":[1704,960]},
     {"kind":"Layout","name":"Yuusya","size":[1704,960]}]},
  {"kind":"ImageView","name":"ImageJump","anchor":[0,0],"position":[0,0],"size":[700,700],"touchEnabled":true},
  {"kind":"ImageView","name":"ImageAttack","anchor":[0,0],"position":[1004,0],"size":[700,700],"touchEnabled":true},
  {"kind":"Layout","name":"PanelHeader","position":[0,880],"size":[1704,80],"children":[
     {"kind":"Text","name":"DistanceNum","position":[200,40],"text":"0m"},
     {"kind":"LoadingBar","name":"DistanceGauge","position":[852,40],"size":[600,20],"percent":0}]},
  {"kind":"Layout","name":"PanelHert","position":[0,800],"size":[400,80],"children":[
     {"kind":"Widget","name":"01","position":[40,40],"size":[60,60]},
     {"kind":"Widget","name":"02","position":[110,40],"size":[60,60]},
     {"kind":"Widget","name":"03","position":[180,40],"size":[60,60]},
     {"kind":"Widget","name":"04","position":[250,40],"size":[60,60]},
     {"kind":"Widget","name":"05","position":[320,40],"size":[60,60]}]},
  {"kind":"Layout","name":"PanelInfo","position":[1200,800],"size":[400,80],"children":[
     {"kind":"Text","name":"CoinNum","position":[60,40],"text":"0"},
     {"kind":"Text","name":"ScoreNum","position":[200,40],"text":"0"},
     {"kind":"Text","name":"ComboNum","position":[340,40],"text":"0"}]},
  {"kind":"Layout","name":"FooterBack","position":[702,720],"size":[300,160],"children":[
     {"kind":"Layout","name":"PanelFooter","size":[300,160],"children":[
        {"kind":"LoadingBar","name":"BoostGauge","position":[150,30],"size":[280,20],"percent":0},
        {"kind":"Button","name":"Boost","position":[150,100],"size":[200,80]},
        {"kind":"Widget","name":"BoostAnimation","position":[150,100],"size":[220,100]}]}]},
  {"kind":"Button","name":"BtnPause","position":[1640,900],"size":[100,80]},
  {"kind":"Layout","name":"PanelPopup","size":[1704,960]}]},
"timeline":{"duration":30}})";

    static constexpr const char* HOW_TO = R"({"format":"brindlemoor-layout","version":1,
"root":{"kind":"Node","name":"HowTo","children":[
  {"kind":"Layout","name":"Panel01","size":[1704,960]},
  {"kind":"Layout","name":"Panel02","size":[1704,960]},
  {"kind":"Layout","name":"Panel03","size":[1704,960]},
  {"kind":"Layout","name":"Panel04","size":[1704,960]},
  {"kind":"Button","name":"BtnPrev","position":[400,300],"size":[200,100]},
  {"kind":"Button","name":"BtnNext","position":[1300,300],"size":[200,100]},
  {"kind":"Button","name":"BtnClose","position":[852,300],"size":[200,100]}]}})";

    static constexpr const char* PAUSE = R"({"format":"brindlemoor-layout","version":1,
"root":{"kind":"Node","name":"Pause","children":[
  {"kind":"Layout","name":"Back","size":[1704,960],"touchEnabled":true,"children":[
     {"kind":"Button","name":"BtnTwitter","position":[600,400],"size":[240,100]},
     {"kind":"Button","name":"BtnRevival","position":[1100,400],"size":[240,100]}]}]}})";

    static constexpr const char* GAME_OVER = R"({"format":"brindlemoor-layout","version":1,
"root":{"kind":"Node","name":"GameOver","children":[
  {"kind":"Layout","name":"Back","size":[1704,960],"touchEnabled":true,"children":[
     {"kind":"Button","name":"BtnRevival","position":[500,400],"size":[240,100]},
     {"kind":"Button","name":"BtnTwitter","position":[852,400],"size":[240,100]},
     {"kind":"Button","name":"BtnEnd","position":[1200,400],"size":[240,100]}]}]}})";

    // A body 120 wide; the jump range is long enough for a fall that starts
    // at its frame 60.
    static constexpr const char* HERO = R"({"format":"brindlemoor-layout","version":1,
"root":{"kind":"Node","name":"Basic","children":[
  {"kind":"Layout","name":"Body","size":[120,200]}]},
"timeline":{"duration":200,"animations":[{"name":"Run","start":0,"end":30},{"name":"Jump","start":30,"end":100},
  {"name":"Attack","start":100,"end":115},{"name":"Attack2","start":115,"end":130},
  {"name":"Damage","start":130,"end":160},{"name":"GameOver","start":160,"end":200}]}})";

    // The moving picture is the first child of the first child of the
    // content: a 200 x 50 slash in front of the feet that travels 100 to the
    // right. At frame 0 the effect's rectangle is (−20, 13.75, 310, 107.5).
    static constexpr const char* EFFECT = R"({"format":"brindlemoor-layout","version":1,
"root":{"kind":"Node","name":"Effect","children":[
  {"kind":"Layout","name":"Holder","size":[200,100],"children":[
     {"kind":"ImageView","name":"Slash","anchor":[0.5,0.5],"position":[200,50],"size":[200,50]}]}]},
"timeline":{"duration":20,"tracks":[{"node":"Holder/Slash","property":"position",
  "frames":[{"frame":0,"value":[200,50]},{"frame":20,"value":[300,50]}]}]}})";

    static constexpr const char* BOOST = R"({"format":"brindlemoor-layout","version":1,
"root":{"kind":"Node","name":"BoostAura","children":[{"kind":"Layout","name":"Aura","size":[120,200]}]},
"timeline":{"duration":30}})";

    static constexpr const char* SPEED = R"({"format":"brindlemoor-layout","version":1,
"root":{"kind":"Node","name":"Efect","children":[{"kind":"Layout","name":"Arrow","size":[120,200]}]},
"timeline":{"duration":60,"animations":[{"name":"SpeedUp","start":0,"end":30},{"name":"SpeedDown","start":30,"end":60}]}})";

    static constexpr const char* MONSTER = R"({"format":"brindlemoor-layout","version":1,
"root":{"kind":"Node","name":"Enemy","children":[{"kind":"Layout","name":"Body","size":[160,200]}]},
"timeline":{"duration":90,"animations":[{"name":"Run","start":0,"end":30},{"name":"Attack","start":30,"end":60},
  {"name":"Damage","start":60,"end":90}]}})";
};

}  // namespace TestSupport
