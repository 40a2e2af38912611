// The screens around a finished run: result, best score, ranking, status and option.
#include <string>

#include "App/Scene/Option/LayoutNames.h"
#include "App/Scene/Ranking/LayoutNames.h"
#include "App/Scene/Result/LayoutNames.h"
#include "App/Scene/Status/LayoutNames.h"
#include "AssetGen/Layouts/LayoutBuilder.h"
#include "AssetGen/Layouts/MenuLayouts.h"
#include "AssetGen/Layouts/MenuStyle.h"
#include "AssetGen/Package/Package.h"

namespace AssetGen {

namespace {

using Node = LayoutBuilder::Node;
using Size = MenuStyle::ButtonSize;
using Tone = MenuStyle::TextTone;
namespace Option = App::Scene::Option;
namespace Ranking = App::Scene::Ranking;
namespace Result = App::Scene::Result;
namespace Status = App::Scene::Status;

const double W = MenuStyle::WIDTH;
const double H = MenuStyle::HEIGHT;
const double CX = W / 2;
const double CY = H / 2;

const int ROWS = 10;
// Height shared by the list slots here and by the row documents of writeRankingRow and
// writeStatusRow, so a row fills its slot exactly. With the spacing of 8 each further row takes
// 132 points, and ten rows need 10 * 124 + 9 * 8 = 1312, far more than either list shows at once.
const double ROW_H = 124;
const double ROW_SPACING = 8;

Node screenRoot(const std::string& name) { return Node::node(name).size(W, H); }

Node backButton(const std::string& name) {
    return MenuStyle::iconButton(name, "back", 96, 880, 0.85).screen("left");
}

// A vertical list of the ten row slots slot + "1".."10", each holding the
// container row that receives the row.
Node recordList(const std::string& name, const std::string& slot, const std::string& row, double x, double y,
                double w, double h) {
    // Position is the list's lower left corner, unlike the windows, which are placed by their
    // centre.
    Node list = Node::listView(name)
                    .position(x, y)
                    .size(w, h)
                    .direction("vertical")
                    .itemSpacing(ROW_SPACING)
                    .set("gravity", "center");
    // Numbering starts at 1, so the slots end in "1" to "10" with no leading zero. The inner panel
    // carries the same name in each slot, so a row can only be told apart through its slot.
    for (int i = 1; i <= ROWS; ++i) {
        // Slots are 40 narrower than the list, and the centre gravity leaves 20 on each side. A
        // list 1000 wide therefore holds rows of 960, the width writeRankingRow uses, and one of
        // 720 holds rows of 680, as in writeStatusRow. Change the list width and the row width
        // together.
        list.add(Node::panel(slot + std::to_string(i))
                     .size(w - 40, ROW_H)
                     .add(Node::panel(row).position(0, 0).size(w - 40, ROW_H)));
    }
    return list;
}

// A caption on the left and a value on the right of one line of a board.
void addFigure(Node* board, const std::string& caption, const std::string& valueName, const std::string& unit,
               double y, double valueRight, double fontSize) {
    // Caption and unit sizes derive from the value's size: at 60 the caption is 48 and the unit
    // 42. Their names derive from the value's name, which keeps them distinct when several figures
    // share one board.
    board->add(MenuStyle::label(valueName + "Caption", caption, fontSize * 0.8, Tone::DARK, 60, y, 0));
    // Anchored at its right edge, so a longer number grows to the left towards the caption and
    // never runs into the unit.
    board->add(MenuStyle::label(valueName, "0", fontSize, Tone::ACCENT, valueRight, y, 1));
    // An empty unit adds no node at all rather than a blank label.
    if (!unit.empty()) {
        board->add(MenuStyle::label(valueName + "Unit", unit, fontSize * 0.7, Tone::DARK, valueRight + 12,
                                    y - 4, 0));
    }
}

void addIconWithCaption(Node* root, const std::string& name, const std::string& icon,
                        const std::string& caption, double x, double y) {
    // Button and caption both take the "right" screen setting, so they keep together when the
    // screen width differs from the design width.
    root->add(MenuStyle::iconButton(name, icon, x, y, 1).screen("right"));
    // The later textColor replaces the white that the LIGHT tone has just set, as these captions
    // stand on the backdrop and not on a dark panel.
    root->add(MenuStyle::label(name + "Caption", caption, 26, Tone::LIGHT, x, y - 84, 0.5)
                  .textColor(60, 70, 90)
                  .screen("right"));
}

// One half of a switch: the "on" picture while the setting is on, "off" while it is off.
Node switchButton(const std::string& name, bool isOn, double y) {
    // The same picture serves as normal and pressed look, so a touch alone does not make the
    // switch seem to change state.
    std::string picture = MenuStyle::common(isOn ? "switch_on.png" : "switch_off.png");
    return Node::button(name, picture, picture)
        .anchor(0.5, 0.5)
        .position(800, y)
        .set("pressedActionEnabled", false);
}

}  // namespace

void MenuLayouts::writeResult(Package* package) {
    // The board and its buttons keep to the left, the icon buttons to the
    // right: both fit side by side on a 4:3 screen (1280 points).
    const double w = 880;
    // Centred at y 500, the board covers 230 to 770, which leaves the strip below it for the two
    // large buttons at y 136.
    const double h = 540;
    // The window is anchored at its centre, so 50 + w / 2 puts the board's left edge 50 from the
    // screen's left and its right edge at 930.
    Node board = MenuStyle::window("ScoreBoard", "panel_popup.png", 50 + w / 2, 500, w, h).screen("left");
    // The three figures are 88 apart and share the right edge 660, so their digits line up and the
    // units start at 672.
    addFigure(&board, "スコア", Result::UI_SCORE_TEXT, "点", 455, 660, 60);
    addFigure(&board, "きょり", Result::UI_DISTANCE_TEXT, "ｍ", 367, 660, 60);
    addFigure(&board, "げきは", Result::UI_KILL_COUNT_TEXT, "体", 279, 660, 60);
    // A plain white picture stretched to 780 x 4 and tinted makes the rule between the run's
    // figures and the coin line.
    board.add(Node::imageView("Line", MenuStyle::common("white.png"))
                  .anchor(0.5, 0.5)
                  .position(w / 2, 205)
                  .size(w - 100, 4)
                  .color(220, 190, 150));
    // Three amounts on one line, right-aligned at 290, 550 and 840. The captions of the second and
    // third start 40 after the amount before them, at 330 and 590, so a wider amount eats into the
    // space after its own icon or caption and not into its neighbour.
    board.add(MenuStyle::picture("CoinIcon", MenuStyle::common("ico_coin.png"), 80, 140, 1))
        .add(MenuStyle::label(Result::UI_COIN_TEXT, "0", 56, Tone::ACCENT, 290, 140, 1))
        .add(MenuStyle::label("HighCaption", "最高", 30, Tone::SOFT, 330, 140, 0))
        .add(MenuStyle::label(Result::UI_COIN_MAX_TEXT, "0", 40, Tone::DARK, 550, 140, 1))
        .add(MenuStyle::label("TotalCaption", "合計", 30, Tone::SOFT, 590, 140, 0))
        .add(MenuStyle::label(Result::UI_COIN_TOTAL_TEXT, "0", 40, Tone::DARK, 840, 140, 1))
        .add(MenuStyle::label("CoinCaption", "今回のコイン", 28, Tone::SOFT, 60, 60, 0));

    LayoutBuilder doc(screenRoot("Result"));
    Node& root = doc.getRoot();
    root.add(MenuStyle::backdrop("Background"))
        .add(MenuStyle::header("Header", "HeaderText", "リザルト"))
        .add(board)
        .add(MenuStyle::button(Result::UI_SELECT_BUTTON, "grey", Size::LARGE, "もどる", 260, 136)
                 .screen("left"))
        .add(MenuStyle::button(Result::UI_ACTION_BUTTON, "green", Size::LARGE, "もう一度", 700, 136)
                 .screen("left"));
    // Two columns 160 apart, measured from the right edge, and two rows. Each caption sits 84
    // below its button, at y 556 for the upper row and 316 for the lower.
    addIconWithCaption(&root, Result::UI_RANKING_BUTTON, "ranking", "ランキング", W - 264, 640);
    addIconWithCaption(&root, Result::UI_STATUS_BUTTON, "status", "ステータス", W - 104, 640);
    addIconWithCaption(&root, Result::UI_OPTION_BUTTON, "option", "オプション", W - 264, 400);
    addIconWithCaption(&root, Result::UI_APP_BUTTON, "featured", "おすすめ", W - 104, 400);
    doc.write(package, "Ui/Layer/GamePlay/Result.csb");
}

void MenuLayouts::writeBestScore(Package* package) {
    const double w = 900;
    const double h = 520;
    // Coordinates of the children count from the window's lower left corner, so w / 2 is the
    // window's middle and the buttons stand at x 260 and 640.
    Node window = MenuStyle::window("Window", "panel_popup.png", CX, CY, w, h);
    window
        .add(MenuStyle::picture("Sparkle1", MenuStyle::common("sparkle.png"), 120, 420, 1.2)
                 .color(250, 180, 40))
        .add(MenuStyle::picture("Sparkle2", MenuStyle::common("sparkle.png"), 780, 420, 1.2)
                 .color(250, 180, 40))
        .add(MenuStyle::label("Message", "ベストスコア更新！", 60, Tone::ACCENT, w / 2, 410, 0.5))
        .add(MenuStyle::label("Question", "ランキングに登録しますか？", 42, Tone::DARK, w / 2, 290, 0.5))
        .add(MenuStyle::button(Result::UI_BEST_SCORE_NO_BUTTON, "grey", Size::MEDIUM, "しない", w / 2 - 190,
                               100))
        .add(MenuStyle::button(Result::UI_BEST_SCORE_YES_BUTTON, "green", Size::MEDIUM, "登録する",
                               w / 2 + 190, 100));
    LayoutBuilder doc(Node::node("BestScore").size(W, H));
    // The shade is added before the window so that it is drawn beneath it. Being touchable, it
    // also keeps touches off the screen under the popup.
    doc.getRoot().add(MenuStyle::shade("Shade")).add(window);
    doc.write(package, "Ui/Layer/GamePlay/BestScore.csb");
}

// Online ranking: tabs of the three kinds, ten rows, paging and the own entry.
void MenuLayouts::writeRanking(Package* package) {
    // The list with the page buttons beside it, and the player's row with
    // its button, each fit a 4:3 screen (1280 points).
    const double listW = 1000;
    // The chosen tab is the disabled one and shows the lit picture. The
    // screen also leaves the points tab highlighted after another is chosen,
    // so the highlighted (pressed) look must not look chosen: it is the
    // unlit picture.
    Node tabs[3] = {Node::button(Ranking::UI_SCORE_BUTTON, MenuStyle::common("tab_off.png"),
                                 MenuStyle::common("tab_off.png")),
                    Node::button(Ranking::UI_DISTANCE_BUTTON, MenuStyle::common("tab_off.png"),
                                 MenuStyle::common("tab_off.png")),
                    Node::button(Ranking::UI_KILL_BUTTON, MenuStyle::common("tab_off.png"),
                                 MenuStyle::common("tab_off.png"))};
    // Read by the same index as tabs, so both arrays must keep the same order.
    const char* titles[3] = {"スコア", "距離", "撃破"};

    const double mineW = 880;
    // Centred at 700, the panel spans x 260 to 1140 and leaves room at the right for the button
    // centred at 1290.
    Node mine = MenuStyle::window(Ranking::UI_MY_SCORE_PANEL, "panel_yellow.png", 700, 142, mineW, 112);
    // Rank, an eight-character name, and the caption over the value at the
    // right: each keeps its own part of the panel.
    mine.add(MenuStyle::label(Ranking::UI_MY_ORDER_TEXT, "現在 - 位", 32, Tone::DARK, 30, 56, 0))
        .add(MenuStyle::label(Ranking::UI_MY_NAME_TEXT, "", 36, Tone::DARK, 290, 56, 0))
        .add(MenuStyle::label(Ranking::UI_MY_TYPE_TEXT, "Best スコア", 22, Tone::SOFT, mineW - 30, 81, 1))
        .add(MenuStyle::label(Ranking::UI_MY_SCORE_TEXT, "-点", 38, Tone::ACCENT, mineW - 30, 41, 1));

    LayoutBuilder doc(screenRoot("Ranking"));
    Node& root = doc.getRoot();
    root.add(MenuStyle::backdrop("Background"))
        .add(MenuStyle::header(Ranking::UI_HEADER_PANEL, Ranking::UI_TYPE_NAME, "スコア"))
        .add(backButton(Ranking::UI_BACK_BUTTON));
    // The factor i - 1 gives -330, 0 and 330, which centres the three tabs on the screen.
    for (int i = 0; i < 3; ++i) {
        root.add(tabs[i]
                     .anchor(0.5, 0.5)
                     .position(CX + (i - 1) * 330, 752)
                     .disabledImage(MenuStyle::common("tab_on.png"))
                     .title(titles[i], 40)
                     .titleColor(255, 255, 255)
                     .set("pressedActionEnabled", false));
    }
    // The back panel is 40 wider and 20 higher than the list and shares its centre: it covers y
    // 212 to 710 and the list 222 to 700. It goes in first so that the rows are drawn over it.
    root.add(MenuStyle::window("ListBack", "panel_dark.png", CX, 461, listW + 40, 498))
        .add(recordList(Ranking::UI_RANKING_LIST_VIEW, Ranking::UI_RANKING_PARENT_PANEL,
                        Ranking::UI_RANKING_SCORE_PANEL, CX - listW / 2, 222, listW, 478))
        .add(MenuStyle::iconButton(Ranking::UI_PREV_BUTTON, "prev", CX - 580, 461, 0.9))
        .add(MenuStyle::iconButton(Ranking::UI_NEXT_BUTTON, "next", CX + 580, 461, 0.9))
        .add(mine)
        .add(MenuStyle::button(Ranking::UI_SELF_BUTTON, "orange", Size::SMALL, "自分の順位", 1290, 142));
    doc.write(package, "Ui/Layer/Ranking/Main.csb");
}

void MenuLayouts::writeRankingRow(Package* package) {
    // Must stay the list width of writeRanking less 40, since the row is placed in a slot of that
    // size.
    const double w = 960;
    LayoutBuilder doc(Node::node("RankingRow").size(w, ROW_H));
    // From left to right: rank centred at 90, hero panel from 170 to 280, name from 300, and the
    // score ending at 910. The hero panel is 122 high and starts at y 1, which leaves one point
    // free above and below it in the row.
    doc.getRoot()
        .add(MenuStyle::window(Ranking::UI_IMAGE, "panel_row.png", w / 2, ROW_H / 2, w, ROW_H))
        .add(MenuStyle::label(Ranking::UI_ORDER_TEXT, "-", 48, Tone::ACCENT, 90, ROW_H / 2, 0.5))
        .add(Node::panel(Ranking::UI_HERO_PANEL).position(170, 1).size(110, 122))
        .add(MenuStyle::label(Ranking::UI_NAME_TEXT, "", 40, Tone::DARK, 300, ROW_H / 2, 0))
        .add(MenuStyle::label(Ranking::UI_SCORE_TEXT, "--------", 44, Tone::DARK, w - 50, ROW_H / 2, 1));
    doc.write(package, "Ui/Layer/Ranking/List.csb");
}

// The player's own numbers: coins, the six record values and the ten best runs.
void MenuLayouts::writeStatus(Package* package) {
    // The board and the list stand side by side, centred as one group that
    // fits a 4:3 screen (1280 points).
    const double boardW = 440;
    // Also the height of the panel behind the list, so with the common centre y of 430 both run
    // from 130 to 730.
    const double boardH = 600;
    // The group reaches from here to 1462, the right edge of the panel behind the list. That is
    // 1220 wide, so a change to boardW, listW or the gap calls for a new value here to keep it
    // centred.
    const double boardX = 242;
    Node board = MenuStyle::window(Status::UI_RECORD_PANEL, "panel_popup.png", boardX + boardW / 2, 430,
                                   boardW, boardH);
    struct Section {
        const char* title;
        const char* best;
        const char* total;
    };
    // The order of the entries is the order on the board from top to bottom.
    const Section sections[] = {
        {"スコア", Status::UI_RECORD_SCORE_TEXT, Status::UI_RECORD_TOTAL_SCORE_TEXT},
        {"きょり", Status::UI_RECORD_DISTANCE_TEXT, Status::UI_RECORD_TOTAL_DISTANCE_TEXT},
        {"げきは", Status::UI_RECORD_KILL_TEXT, Status::UI_RECORD_TOTAL_KILL_TEXT}};
    for (int i = 0; i < 3; ++i) {
        // Title lines fall at 540, 360 and 180. The best value is 56 and the total 110 below its
        // title, so the last total stands at 70, still inside the board.
        double top = boardH - 60 - i * 180;
        // Title and captions take their names from the value beside them, which keeps them unique
        // across the three sections. The explicit std::string is needed because two char pointers
        // cannot be joined with +.
        board
            .add(MenuStyle::label(std::string(sections[i].best) + "Title", sections[i].title, 38,
                                  Tone::ACCENT, 40, top, 0))
            .add(MenuStyle::label(std::string(sections[i].best) + "Caption", "ベスト", 30, Tone::SOFT, 70,
                                  top - 56, 0))
            .add(MenuStyle::label(sections[i].best, "", 38, Tone::DARK, boardW - 40, top - 56, 1))
            .add(MenuStyle::label(std::string(sections[i].total) + "Caption", "合計", 30, Tone::SOFT, 70,
                                  top - 110, 0))
            .add(MenuStyle::label(sections[i].total, "", 38, Tone::DARK, boardW - 40, top - 110, 1));
    }

    // Clear of the header on a 4:3 screen.
    Node coins = MenuStyle::window("CoinBack", "panel_dark.png", W - 30 - 150, 880, 300, 100).screen("right");
    coins.add(MenuStyle::picture("Icon", MenuStyle::common("ico_coin.png"), 50, 50, 1))
        .add(MenuStyle::label(Status::UI_COIN_TEXT, "", 48, Tone::LIGHT, 276, 50, 1));

    // Gives 242 + 440 + 40 = 722. The panel behind the list sticks out 20 on each side, so 20 of
    // the gap stays visible.
    const double listX = boardX + boardW + 40;
    const double listW = 720;
    LayoutBuilder doc(screenRoot("Status"));
    Node& root = doc.getRoot();
    root.add(MenuStyle::backdrop("Background"))
        .add(MenuStyle::header("Header", "HeaderText", "ステータス"))
        .add(backButton(Status::UI_BACK_BUTTON))
        .add(coins)
        .add(board)
        .add(MenuStyle::window("ListBack", "panel_dark.png", listX + listW / 2, 430, listW + 40, boardH));
    // Column captions over the rows; their x match the row layout.
    const char* captions[] = {"順位", "スコア", "きょり", "げきは", "コンボ"};
    // Measured from the list's left edge, while the row starts 20 further in: the rank at 40 in
    // the row is 60 here. The other four step by 118 like the columns of writeStatusRow and sit
    // near the middle of each. Move them together with that row.
    const double captionX[] = {60, 268, 386, 504, 622};
    for (int i = 0; i < 5; ++i) {
        root.add(MenuStyle::label(std::string("Column") + std::to_string(i + 1), captions[i], 28, Tone::LIGHT,
                                  listX + captionX[i], 700, 0.5));
    }
    // The list ends at y 680, below the captions at 700, so scrolled rows do not pass over them.
    root.add(recordList(Status::UI_RANKING_LIST_VIEW, Status::UI_RANKING_PARENT_PANEL,
                        Status::UI_RANKING_SCORE_PANEL, listX, 150, listW, 530));
    doc.write(package, "Ui/Layer/Status/Main.csb");
}

void MenuLayouts::writeStatusRow(Package* package) {
    // Must stay the list width of writeStatus less 40, since the row is placed in a slot of that
    // size.
    const double w = 680;
    const double y = ROW_H / 2;
    LayoutBuilder doc(Node::node("StatusRow").size(w, ROW_H));
    doc.getRoot()
        .add(MenuStyle::window("Background", "panel_row.png", w / 2, y, w, ROW_H))
        .add(MenuStyle::label(Status::UI_ORDER_TEXT, "-", 40, Tone::ACCENT, 40, y, 0.5))
        .add(Node::panel(Status::UI_HERO_PANEL).position(72, 1).size(100, 122));
    // Four columns of equal width, each wide enough for eight figures (or
    // the eight hyphens of an empty row) with a gap to the next.
    const char* columns[] = {Status::UI_SCORE_TEXT, Status::UI_DISTANCE_TEXT, Status::UI_KILL_TEXT,
                             Status::UI_COMBO_TEXT};
    // The figures are right-aligned at 306, 424, 542 and 660, the last one 20 before the row's
    // end. The hero panel ends at 172, clear of the first column, which starts at 188.
    for (int i = 0; i < 4; ++i) {
        doc.getRoot().add(MenuStyle::label(columns[i], "--------", 22, Tone::DARK, 306 + i * 118, y, 1));
    }
    doc.write(package, "Ui/Layer/Status/List.csb");
}

// Two switches, each a pair of buttons in one place (one of them shown), and
// the two store buttons.
void MenuLayouts::writeOption(Package* package) {
    const double w = 1100;
    const double h = 600;
    Node window = MenuStyle::window("Window", "panel_popup.png", CX, 440, w, h);
    struct Switch {
        const char* on;
        const char* off;
        const char* icon;
        const char* caption;
        double y;
    };
    // The y values count from the window's lower edge and place icon, caption and both buttons of
    // one line.
    const Switch switches[] = {
        {Option::UI_BGM_ON_BUTTON, Option::UI_BGM_OFF_BUTTON, "ico_music.png", "BGM", 470},
        {Option::UI_SE_ON_BUTTON, Option::UI_SE_OFF_BUTTON, "ico_sound.png", "効果音", 320}};
    // Icon and caption are named after the "on" button only, as the pair shares them. The "off"
    // button lies in the same place and starts hidden, so the layout opens showing both settings
    // as on; whoever changes a setting must swap the visibility of both buttons, or two pictures
    // overlap.
    for (const Switch& s : switches) {
        window
            .add(MenuStyle::picture(std::string(s.on) + "Icon", MenuStyle::common(s.icon), 200, s.y, 0.9)
                     .color(150, 96, 50))
            .add(MenuStyle::label(std::string(s.on) + "Caption", s.caption, 50, Tone::DARK, 280, s.y, 0))
            .add(switchButton(s.on, true, s.y))
            .add(switchButton(s.off, false, s.y).visible(false));
    }
    window
        .add(MenuStyle::button(Option::UI_FEATURED_BUTTON, "orange", Size::MEDIUM, "おすすめ", w / 2 - 200,
                               120))
        .add(MenuStyle::button(Option::UI_DEVELOPER_BUTTON, "purple", Size::MEDIUM, "ほかのアプリ",
                               w / 2 + 200, 120));

    LayoutBuilder doc(screenRoot("Option"));
    doc.getRoot()
        .add(MenuStyle::backdrop("Background"))
        .add(MenuStyle::header("Header", "HeaderText", "オプション"))
        .add(backButton(Option::UI_BACK_BUTTON))
        .add(window);
    doc.write(package, "Ui/Layer/Option.csb");
}

}  // namespace AssetGen
