// The select screen, its two popups and the princess tile.
#include <string>
#include <utility>

#include "App/Scene/Select/Constant.h"
#include "AssetGen/Layouts/LayoutBuilder.h"
#include "AssetGen/Layouts/MenuLayouts.h"
#include "AssetGen/Layouts/MenuStyle.h"
#include "AssetGen/Package/Package.h"

namespace AssetGen {

namespace {

using Node = LayoutBuilder::Node;
using Value = LayoutBuilder::Value;
using Size = MenuStyle::ButtonSize;
using Tone = MenuStyle::TextTone;
namespace Select = App::Scene::Select;

const double W = MenuStyle::WIDTH;
const double H = MenuStyle::HEIGHT;
const double CX = W / 2;
const double CY = H / 2;

// Five tiles across the design width; the selection arithmetic of the screen
// relies on equal widths and no spacing. The list stays centred: a narrow
// screen shows the middle three tiles and parts of the outer two.
const int VISIBLE_TILES = 5;
const double TILE_W = W / VISIBLE_TILES;
const double TILE_H = 460;
const double LIST_Y = 400;
const int HERO_TILES = 10;
// Two empty items at each end let the first and the last tile reach the
// centre of the list.
const int SPACERS = 2;
// Where a body stands in its tile: the tile scales it by 1.35 about the
// anchor (0.125, 0), which puts a 180-pixel-wide picture in the middle.
const double BODY_X = 79;
const double BODY_Y = 44;
// The arrow buttons' centres from the screen's edges; they breathe 10 outwards.
const double ARROW_X = 66;

Node spacer(int number) { return Node::panel("Space" + std::to_string(number)).size(TILE_W, TILE_H); }

Node tile(const std::string& name) {
    return Node::panel(name)
        .size(TILE_W, TILE_H)
        .add(MenuStyle::picture("Shadow", MenuStyle::menu("shadow.png"), TILE_W / 2, BODY_Y + 4, 1))
        .add(Node::panel(Select::UI_ANIMATION_PANEL).position(0, 0).size(TILE_W, TILE_H).touchEnabled(true));
}

// A row of five icons "01".."05" over five dimmed ones, with a caption.
Node iconRow(const std::string& name, const std::string& caption, const std::string& icon, double y) {
    Node row = Node::panel(name).position(720, y).size(500, 64);
    row.add(MenuStyle::label("Caption", caption, 34, Tone::DARK, 0, 32, 0));
    for (int k = 1; k <= 5; ++k) {
        double x = 170 + (k - 1) * 66;
        row.add(MenuStyle::picture("Empty" + std::to_string(k), MenuStyle::common(icon), x, 32, 1)
                    .color(90, 80, 70)
                    .opacity(90));
    }
    for (int k = 1; k <= 5; ++k) {
        double x = 170 + (k - 1) * 66;
        row.add(MenuStyle::picture("0" + std::to_string(k), MenuStyle::common(icon), x, 32, 1));
    }
    return row;
}

Node infoPanel() {
    // Narrow enough for a 4:3 screen (1280 points).
    const double w = 1240;
    const double h = 270;
    Node panel = MenuStyle::window(Select::UI_HERO_DATA_PANEL, "panel_popup.png", CX, 188, w, h);
    panel.add(MenuStyle::label(Select::UI_INFO_NAME_TEXT, "", 50, Tone::DARK, 60, 190, 0))
        .add(MenuStyle::label(Select::UI_INFO_DETAIL_TEXT, "", 34, Tone::SOFT, 60, 100, 0))
        .add(iconRow(Select::UI_INFO_HP_PANEL, "体力", "heart.png", 160))
        .add(iconRow(Select::UI_INFO_ATK_PANEL, "攻撃力", "ico_atk.png", 70))
        .add(Node::panel(Select::UI_INFO_COIN_PANEL)
                 .position(670, 60)
                 .size(500, 150)
                 .visible(false)
                 .add(MenuStyle::label("Caption", "仲間にするには", 34, Tone::DARK, 0, 110, 0))
                 .add(MenuStyle::picture("Icon", MenuStyle::common("ico_coin.png"), 60, 45, 1))
                 .add(MenuStyle::label(Select::UI_INFO_COIN_TEXT, "0", 56, Tone::ACCENT, 400, 45, 1))
                 .add(MenuStyle::label("Unit", "コイン", 34, Tone::DARK, 410, 40, 0)));
    return panel;
}

// An icon button with its caption under it.
void addMenuButton(Node* root, const std::string& name, const std::string& icon, const std::string& caption,
                   double x) {
    root->add(MenuStyle::iconButton(name, icon, x, 892, 0.82).screen("right"));
    root->add(MenuStyle::label(name + "Caption", caption, 24, Tone::LIGHT, x, 826, 0.5)
                  .textColor(60, 70, 90)
                  .screen("right"));
}

// A question popup over a veil: message, "BtnNo" on the left, "BtnYes" on the right.
LayoutBuilder questionPopup(const std::string& rootName, Node message, const std::string& yes,
                            const std::string& yesColour, const std::string& no) {
    const double w = 900;
    const double h = 500;
    Node window = MenuStyle::window("Window", "panel_popup.png", CX, CY, w, h);
    window.add(std::move(message))
        .add(MenuStyle::button("BtnNo", "grey", Size::MEDIUM, no, w / 2 - 190, 100))
        .add(MenuStyle::button("BtnYes", yesColour, Size::MEDIUM, yes, w / 2 + 190, 100));
    LayoutBuilder doc(Node::node(rootName).size(W, H));
    doc.getRoot().add(MenuStyle::shade("Shade")).add(window);
    return doc;
}

}  // namespace

void MenuLayouts::writeSelect(Package* package) {
    Node list = Node::listView(Select::UI_HERO_LIST_VIEW)
                    .position(0, LIST_Y)
                    .size(W, TILE_H)
                    .direction("horizontal")
                    .itemSpacing(0)
                    .set("gravity", "center")
                    .set("magnetic", "center")
                    .set("magneticAllowedOutOfBoundary", false)
                    .set("scrollBar", false);
    int space = 1;
    for (int i = 0; i < SPACERS; ++i) {
        list.add(spacer(space++));
    }
    list.add(tile(Select::UI_PRINCESS_PANEL));
    for (int i = 1; i <= HERO_TILES; ++i) {
        list.add(tile(Select::UI_HERO_PANEL + std::to_string(i)));
    }
    for (int i = 0; i < SPACERS; ++i) {
        list.add(spacer(space++));
    }

    Node coins =
        MenuStyle::window(Select::UI_HAVE_COIN_PANEL, "panel_dark.png", 270, 892, 440, 100).screen("left");
    coins.add(MenuStyle::picture("Icon", MenuStyle::common("ico_coin.png"), 56, 50, 1))
        .add(MenuStyle::label(Select::UI_HAVE_COIN_TEXT, "", 48, Tone::LIGHT, 404, 50, 1));

    // The top bar comes after the list, so that a tall hero passes behind it.
    LayoutBuilder doc(Node::node("Select").size(W, H));
    Node& root = doc.getRoot();
    root.add(MenuStyle::backdrop("Background"))
        .add(list)
        // Over the list's ends: each moves the list one tile.
        .add(MenuStyle::iconButton(Select::UI_LIST_LEFT_BUTTON, "prev", ARROW_X, LIST_Y + 200, 0.7)
                 .opacity(220)
                 .screen("left"))
        .add(MenuStyle::iconButton(Select::UI_LIST_RIGHT_BUTTON, "next", W - ARROW_X, LIST_Y + 200, 0.7)
                 .opacity(220)
                 .screen("right"))
        .add(MenuStyle::window("TitleBack", "panel_dark.png", CX, 362, 940, 74))
        .add(MenuStyle::label(Select::UI_TITLE_TEXT, "勇者をタップしてスタート！", 44, Tone::LIGHT, CX, 362,
                              0.5))
        .add(infoPanel())
        .add(coins);
    addMenuButton(&root, Select::UI_STATUS_BUTTON, "status", "ステータス", 1310);
    addMenuButton(&root, Select::UI_RANKING_BUTTON, "ranking", "ランキング", 1450);
    addMenuButton(&root, Select::UI_OPTION_BUTTON, "option", "オプション", 1590);

    // The arrows at the list's ends breathe while the screen is shown.
    doc.getTimeline()
        .duration(60)
        .key(Select::UI_LIST_LEFT_BUTTON, "position", 0, Value::vec2(ARROW_X, LIST_Y + 200))
        .key(Select::UI_LIST_LEFT_BUTTON, "position", 30, Value::vec2(ARROW_X - 10, LIST_Y + 200))
        .key(Select::UI_LIST_LEFT_BUTTON, "position", 60, Value::vec2(ARROW_X, LIST_Y + 200))
        .key(Select::UI_LIST_RIGHT_BUTTON, "position", 0, Value::vec2(W - ARROW_X, LIST_Y + 200))
        .key(Select::UI_LIST_RIGHT_BUTTON, "position", 30, Value::vec2(W - ARROW_X + 10, LIST_Y + 200))
        .key(Select::UI_LIST_RIGHT_BUTTON, "position", 60, Value::vec2(W - ARROW_X, LIST_Y + 200));
    doc.write(package, "Ui/Layer/Select.csb");
}

void MenuLayouts::writeBuyCheck(Package* package) {
    questionPopup("BuyCheck",
                  MenuStyle::message("Message", "コインを使って\nこの勇者を仲間にしますか？", 44, Tone::DARK,
                                     450, 300, 820, 220),
                  "はい", "green", "いいえ")
        .write(package, "Ui/Layer/BuyCheck.csb");
}

void MenuLayouts::writeReview(Package* package) {
    LayoutBuilder doc = questionPopup(
        "Review",
        MenuStyle::message("Title", "レビューをして\n1000コインゲット！", 48, Tone::DARK, 450, 300, 820, 220),
        "レビューする", "orange", "あとで");
    if (Node* window = doc.getRoot().find("Window")) {
        window->add(MenuStyle::picture("Coin", MenuStyle::common("ico_coin.png"), 90, 420, 1.2))
            .add(MenuStyle::picture("Coin2", MenuStyle::common("ico_coin.png"), 810, 420, 1.2));
    }
    doc.write(package, "Ui/Layer/Review.csb");
}

// The princess of the select list: "Walk" is the body the tile places and scales.
void MenuLayouts::writePrincess(Package* package) {
    const std::string dir = "Ui/Image/animation/princess/";
    LayoutBuilder doc(Node::node("Princess").size(TILE_W, TILE_H));
    doc.getRoot().add(Node::imageView(Select::UI_PRINCESS_RUN, dir + "walk_a.png")
                          .anchor(0.125, 0)
                          .position(BODY_X, BODY_Y));
    doc.getTimeline()
        .duration(40)
        .animation("Walk", 0, 40)
        .key(Select::UI_PRINCESS_RUN, "image", 0, dir + "walk_a.png")
        .key(Select::UI_PRINCESS_RUN, "image", 20, dir + "walk_b.png");
    doc.write(package, "Ui/Layer/Animation/Princess.csb");
}

}  // namespace AssetGen
