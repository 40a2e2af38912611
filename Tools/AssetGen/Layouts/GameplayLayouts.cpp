#include "AssetGen/Layouts/GameplayLayouts.h"

#include <string>

#include "App/Scene/Action/Constant.h"
#include "App/Scene/Action/OverlayNames.h"
#include "AssetGen/Layouts/GameplayCharacterLayouts.h"
#include "AssetGen/Layouts/LayoutBuilder.h"
#include "AssetGen/Layouts/MenuStyle.h"
#include "AssetGen/Package/Package.h"

namespace AssetGen {

namespace {

using N = LayoutBuilder::Node;
using V = LayoutBuilder::Value;
namespace Action = App::Scene::Action;

const std::string COMMON = "Ui/Image/common/";
const double WIDTH = MenuStyle::WIDTH;
const double HEIGHT = MenuStyle::HEIGHT;

// Dark brown of the texts on the cream popup panels.
const int INK_R = 90;
const int INK_G = 56;
const int INK_B = 30;

N popupWindow(const std::string& name, double x, double y, double w, double h) {
    return N::imageView(name, COMMON + "panel_popup.png").capInsets(30, 30, 36, 36).size(w, h).position(x, y);
}

// A full-screen dimmer that takes the touches meant for the play area below.
N dimmer() {
    return N::panel("Back")
        .size(WIDTH, HEIGHT)
        .backgroundColor(0, 0, 0, 150)
        .touchEnabled(true)
        .screen("stretch");
}

N bigButton(const std::string& name, const std::string& colour, const std::string& title) {
    return N::button(name, COMMON + "btn_l_" + colour + ".png", COMMON + "btn_l_" + colour + "_on.png")
        .disabledImage(COMMON + "btn_l_grey.png")
        .title(title, 38);
}

N inkText(const std::string& name, const std::string& text, double size) {
    return N::text(name, text, size).textColor(INK_R, INK_G, INK_B);
}

// A touch area of the play screen: transparent, with a hint picture and a
// word inside, which fade with it (opacity cascades).
// The hint stands low and towards the screen's edge, clear of the hero.
N touchArea(const std::string& name, const std::string& picture, const std::string& word, double x, double w,
            double hintX, const std::string& edge) {
    N area = N::imageView(name, "").anchor(0, 0).position(x, 0).size(w, 700).touchEnabled(true).screen(edge);
    area.add(N::imageView("Icon", COMMON + picture).position(hintX, 250).opacity(200));
    area.add(N::text("Label", word, 44).position(hintX, 70).textColor(255, 255, 255));
    return area;
}

void writeMain(Package* package) {
    LayoutBuilder doc(N::node("Main").size(WIDTH, HEIGHT));
    N& root = doc.getRoot();

    // The play area covers the screen; the world panels move with the camera
    // inside it and are as wide as what is seen, so a wider screen shows
    // more of the stage ahead.
    N scroll = N::panel(Action::UI_SCROLL_PANEL)
                   .size(WIDTH, HEIGHT)
                   .backgroundColor(150, 200, 240)
                   .clipping(true)
                   .screen("stretch");
    for (const char* world : {Action::UI_BG_PANEL, Action::UI_LAND_PANEL, Action::UI_COIN_PANEL,
                              Action::UI_MONSTER_PANEL, Action::UI_HERO_PANEL}) {
        scroll.add(N::panel(world).size(WIDTH, HEIGHT).screen("stretch"));
    }
    root.add(scroll);

    // Each half of a 4:3 screen; the hints keep to the screen's edges.
    root.add(touchArea(Action::UI_JUMP_BUTTON, "tap_jump.png", "ジャンプ", 0, 640, 220, "left"));
    root.add(touchArea(Action::UI_ATTACK_BUTTON, "tap_attack.png", "アタック", WIDTH - 640, 640, 640 - 220,
                       "right"));

    // The read-outs keep to the left edge, beside the hearts, so that the
    // hearts, both bars and the pause button fit a 4:3 screen.
    // Distance of the stage: the metres and the way to the goal.
    N header = N::panel(Action::UI_HEADER_PANEL).position(370, 866).size(700, 84).screen("left");
    header.add(N::imageView("HeaderBack", COMMON + "panel_dark.png")
                   .capInsets(30, 30, 36, 36)
                   .size(700, 84)
                   .position(350, 42));
    header.add(N::text(Action::UI_DISTANCE_NUM_TEXT, "0m", 38)
                   .anchor(1, 0.5)
                   .position(200, 42)
                   .size(180, 50)
                   .align("right", "center")
                   .textColor(255, 255, 255));
    header.add(N::imageView("GaugeFrame", COMMON + "gauge_frame.png")
                   .capInsets(20, 18, 24, 4)
                   .size(440, 40)
                   .position(440, 42));
    header.add(N::loadingBar(Action::UI_DISTANCE_BAR, COMMON + "gauge_distance.png", 0)
                   .size(420, 22)
                   .position(440, 42));
    header.add(N::imageView("Goal", COMMON + "ico_goal.png").position(670, 46).scale(0.9));
    root.add(header);

    // Hearts, one per life point; the read-out hides the ones beyond the life.
    N life = N::panel(Action::UI_LIFE_PANEL).position(20, 866).size(340, 84).screen("left");
    for (int i = 0; i < 5; ++i) {
        life.add(N::imageView("0" + std::to_string(i + 1), COMMON + "heart.png").position(38 + 66 * i, 42));
    }
    root.add(life);

    // Score, coins and combo of the run in one row under the distance, clear
    // of the heads of the tall monsters.
    N info = N::panel("PanelInfo").position(370, 796).size(700, 64).screen("left");
    info.add(N::imageView("InfoBack", COMMON + "panel_dark.png")
                 .capInsets(30, 30, 36, 36)
                 .size(700, 64)
                 .position(350, 32));
    info.add(N::text("ScoreTitle", "スコア", 26).anchor(0, 0.5).position(20, 32).textColor(255, 236, 150));
    info.add(N::text(Action::UI_INFO_SCORE_TEXT, "0", 34)
                 .anchor(1, 0.5)
                 .position(290, 32)
                 .size(190, 44)
                 .align("right", "center"));
    info.add(N::imageView("CoinIcon", COMMON + "ico_coin.png").position(330, 32).scale(0.6));
    info.add(N::text(Action::UI_INFO_COIN_TEXT, "0", 34)
                 .anchor(1, 0.5)
                 .position(480, 32)
                 .size(120, 44)
                 .align("right", "center"));
    info.add(N::text("ComboTitle", "コンボ", 26).anchor(0, 0.5).position(505, 32).textColor(255, 236, 150));
    info.add(N::text(Action::UI_INFO_COMBO_TEXT, "0", 34)
                 .anchor(1, 0.5)
                 .position(680, 32)
                 .size(80, 44)
                 .align("right", "center"));
    root.add(info);

    // The boost: gauge, button and the glow that turns around it when the
    // gauge is full. The footer is two levels below the layout's content, so
    // that its third ancestor is the layout animation whose timeline the
    // gauge plays and pauses.
    // It stands above the advertisement strip at the bottom centre.
    N footerBack = N::panel("FooterBack").position(WIDTH / 2 - 200, 80).size(400, 270);
    N footer = N::panel(Action::UI_FOOTER_PANEL).size(400, 270);
    footer.add(N::imageView(Action::UI_BOOST_ANIMATION, COMMON + "boost_glow.png")
                   .position(200, 160)
                   .visible(false));
    footer.add(N::button(Action::UI_BOOST_BUTTON, COMMON + "btn_boost.png", COMMON + "btn_boost_on.png")
                   .disabledImage(COMMON + "btn_boost_off.png")
                   .position(200, 160)
                   .enabled(false));
    footer.add(N::imageView("GaugeFrame", COMMON + "gauge_frame.png")
                   .capInsets(20, 18, 24, 4)
                   .size(380, 40)
                   .position(200, 34));
    footer.add(
        N::loadingBar(Action::UI_BOOST_BAR, COMMON + "gauge_boost.png", 0).size(360, 24).position(200, 34));
    footerBack.add(footer);
    root.add(footerBack);

    root.add(N::button(Action::UI_PAUSE_BUTTON, COMMON + "btn_pause.png", COMMON + "btn_pause_on.png")
                 .position(1624, 890)
                 .scale(0.9)
                 .screen("right"));

    // Fade layer and overlays go here, above everything else. It stays the
    // design frame: the overlays anchor their own nodes.
    root.add(N::panel(Action::UI_POPUP_PANEL).size(WIDTH, HEIGHT));

    const std::string footerPath = std::string("FooterBack/") + Action::UI_FOOTER_PANEL + "/";
    const std::string glow = footerPath + Action::UI_BOOST_ANIMATION;
    const std::string button = footerPath + Action::UI_BOOST_BUTTON;
    doc.getTimeline()
        .animation("BoostAnimation", 0, 120)
        .key(glow, "rotation", 0, V(0))
        .key(glow, "rotation", 120, V(360))
        .key(glow, "scale", 0, V(1.0))
        .key(glow, "scale", 30, V(1.15))
        .key(glow, "scale", 60, V(1.0))
        .key(glow, "scale", 90, V(1.15))
        .key(glow, "scale", 120, V(1.0))
        .key(button, "scale", 0, V(1.0))
        .key(button, "scale", 15, V(1.08))
        .key(button, "scale", 30, V(1.0))
        .key(button, "scale", 120, V(1.0));
    doc.write(package, "Ui/Layer/GamePlay/Main.csb");
}

struct Page {
    const char* title;
    const char* text;
    const char* pictures[3];
};

void writeHowTo(Package* package) {
    const Page pages[4] = {
        {"ジャンプ",
         "画面の左側をタッチするとジャンプ！\n空中でもう一回ジャンプできるよ。\n穴に落ちないように気をつけて"
         "！",
         {"tap_jump.png", nullptr, nullptr}},
        {"アタック",
         "画面の右側をタッチすると攻撃！\n攻撃は前に飛んでいって\n当たった敵をみんなたおすよ。",
         {"tap_attack.png", nullptr, nullptr}},
        {"コインとアイテム",
         "コインを集めよう！\n上向きのアイテムでスピードアップ、\n下向きのアイテムでスピードダウン。",
         {"ico_coin.png", "item_up.png", "item_down.png"}},
        {"ブースト",
         "敵をたおすとブーストゲージがたまるよ。\nいっぱいになったらブーストボタン！10秒間、\n体当たりで敵を"
         "たおせるよ。\n敵に当たるとハートがへって、なくなるとゲームオーバー。",
         {"btn_boost.png", "heart.png", nullptr}},
    };
    LayoutBuilder doc(N::node("HowTo").size(WIDTH, HEIGHT));
    N& root = doc.getRoot();
    root.add(dimmer());
    root.add(popupWindow("Window", WIDTH / 2, 500, 1240, 760));
    for (int i = 0; i < 4; ++i) {
        const Page& page = pages[i];
        N panel = N::panel(Action::UI_PAGE_PANEL + std::to_string(i + 1))
                      .position(232, 240)
                      .size(1240, 600)
                      .visible(i == 0);
        panel.add(inkText("Title", page.title, 56).position(620, 540));
        panel.add(inkText("Page", std::to_string(i + 1) + " / 4", 28).position(1120, 540));
        int count = 0;
        while (count < 3 && page.pictures[count] != nullptr) {
            ++count;
        }
        for (int k = 0; k < count; ++k) {
            double x = 620 + (k - (count - 1) / 2.0) * 220;
            const std::string name = page.pictures[k];
            double scale = name.rfind("tap_", 0) == 0 ? 0.8 : (name == "btn_boost.png" ? 1.0 : 1.6);
            panel.add(N::imageView("Picture" + std::to_string(k + 1), COMMON + page.pictures[k])
                          .position(x, 340)
                          .scale(scale));
        }
        panel.add(
            inkText("Text", page.text, 34).position(620, 110).size(1100, 170).align("center", "center"));
        root.add(panel);
    }
    // The page buttons stand inside the window's edges, so a 4:3 screen shows them.
    root.add(N::button(Action::UI_PREV_BUTTON, COMMON + "btn_prev.png", COMMON + "btn_prev_on.png")
                 .position(300, 540));
    root.add(N::button(Action::UI_NEXT_BUTTON, COMMON + "btn_next.png", COMMON + "btn_next_on.png")
                 .position(WIDTH - 300, 540));
    root.add(bigButton(Action::UI_CLOSE_BUTTON, "orange", "ゲームスタート").position(WIDTH / 2, 150));
    doc.write(package, "Ui/Layer/GamePlay/HowTo.csb");
}

void writePause(Package* package) {
    LayoutBuilder doc(N::node("Pause").size(WIDTH, HEIGHT));
    N& root = doc.getRoot();
    root.add(dimmer());
    root.add(popupWindow("Window", WIDTH / 2, 480, 860, 600));
    root.add(inkText("Title", "ポーズ", 64).position(WIDTH / 2, 690));
    root.add(bigButton(Action::UI_PAUSE_CLOSE_BUTTON, "green", "ゲームにもどる").position(WIDTH / 2, 520));
    root.add(bigButton(Action::UI_PAUSE_RETURN_BUTTON, "blue", "セレクトへもどる").position(WIDTH / 2, 360));
    root.add(
        inkText("Notice", "セレクトへもどると、このプレイの記録は残りません。", 26).position(WIDTH / 2, 250));
    doc.write(package, "Ui/Layer/GamePlay/Pause.csb");
}

void writeGameOver(Package* package) {
    LayoutBuilder doc(N::node("GameOver").size(WIDTH, HEIGHT));
    N& root = doc.getRoot();
    root.add(dimmer());
    root.add(popupWindow("Window", WIDTH / 2, 470, 900, 740));
    root.add(N::text("Title", "ゲームオーバー", 70).position(WIDTH / 2, 760).textColor(220, 60, 50));
    root.add(inkText("Message", "復活してつづきから走りますか？", 34).position(WIDTH / 2, 660));
    N revival =
        bigButton(Action::UI_PAUSE_REVIVAL_BUTTON, "orange", "500コインで復活").title("500コインで復活", 32);
    revival.add(N::imageView("Coin", COMMON + "ico_coin.png").position(40, 66).scale(0.6));
    root.add(revival.position(WIDTH / 2, 530));
    root.add(bigButton(Action::UI_PAUSE_TWITTER_BUTTON, "blue", "シェアして復活").position(WIDTH / 2, 380));
    root.add(bigButton(Action::UI_PAUSE_END_BUTTON, "red", "おわる").position(WIDTH / 2, 230));
    doc.write(package, "Ui/Layer/GamePlay/GameOver.csb");
}

}  // namespace

void GameplayLayouts::write(Package* package) {
    writeMain(package);
    writeHowTo(package);
    writePause(package);
    writeGameOver(package);
    GameplayCharacterLayouts::write(package);
}

}  // namespace AssetGen
