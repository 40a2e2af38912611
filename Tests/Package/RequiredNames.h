/*
 * Builds the table of demands that the package test checks each layout against. requiredLayouts()
 * is the entry point: it puts the rows for menus and the run first and adds the rows for heroes
 * and enemies. Small helpers glue name constants into slash-separated path strings, expand
 * numbered series and merge groups of nodes into one row; the test later splits the paths at the
 * slashes and walks the node tree. The table is built afresh on each call and shares no state. All
 * functions are inline, so several source files can include the header.
 */
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "App/Scene/Action/Constant.h"
#include "App/Scene/Action/OverlayNames.h"
#include "App/Scene/Login/Constant.h"
#include "App/Scene/Main/LayoutNames.h"
#include "App/Scene/Option/LayoutNames.h"
#include "App/Scene/Ranking/LayoutNames.h"
#include "App/Scene/Result/LayoutNames.h"
#include "App/Scene/Select/Constant.h"
#include "App/Scene/Status/LayoutNames.h"
#include "App/Scene/Title/LayoutNames.h"

// What the game asks of each layout document of the package: the nodes it
// looks up by name, of the widget kind it casts them to, and the named
// animations it plays. Add a row (or names to a row) whenever game code asks
// a layout for something new. The names are the game's own constants; a
// literal stands where the game looks a name up without one.
namespace PackageTest {

// Each enumerator needs a matching case in the test's isKind(), which answers false for one it
// does not handle. NODE is the weakest demand, mere existence; WIDGET also accepts the classes
// derived from the widget class.
enum class Kind { WIDGET, NODE, TEXT, BUTTON, IMAGE_VIEW, LOADING_BAR, LIST_VIEW, TEXT_FIELD };

// "A" is found anywhere in the tree with the game's widget search; each
// further "/B" must be a direct child (for a list or scroll view: one of its
// items). A leading "/" makes the first name a direct child of the root.
struct RequiredNode {
    // Needs at least one name. As the slash separates names, a node whose own name contains one
    // cannot be asked for.
    std::string path;
    // Tested with dynamic_cast, so a derived class satisfies the kind of its base.
    Kind kind;
};

// A timeline must know the name, and the animation's end index must lie at least minFrames after
// its start index. A minimum of 1 therefore rules out an animation that starts and ends on the
// same frame.
struct RequiredAnimation {
    std::string name;
    int minFrames;  // shortest length the game relies on
};

// One row of the table. Rows are written as plain brace lists, so the order of the members is part
// of the format: moving or inserting one means changing each row.
struct RequiredLayout {
    // Relative to the package root, which the fixture sets as the resource root.
    std::string file;
    // May be empty; the layout must then still load, without a warning in the log.
    std::vector<RequiredNode> nodes;
    // Looked up in the timeline of the same file; empty when the game plays none by name.
    std::vector<RequiredAnimation> animations;
    // The game plays the whole timeline (a logo that ends, a loop); 0: not played as a whole.
    int minDuration;
};

// The names prefix + 1 .. prefix + count, each followed by suffix.
inline std::vector<RequiredNode> numbered(const std::string& prefix, int count, const std::string& suffix,
                                          Kind kind, bool isZeroPadded = false) {
    // For example, prefix "List/Item", count 2 and suffix "/Anim" give "List/Item1/Anim" and
    // "List/Item2/Anim". The slashes must already be in the prefix or suffix, as none is added
    // here.
    std::vector<RequiredNode> nodes;
    // Numbers start at 1, and a count of 0 gives an empty list.
    for (int i = 1; i <= count; ++i) {
        // The padding is one fixed "0", not a width: 5 becomes "05", but 10 would become "010".
        // Padded series therefore have to end at 9; the ones in this table end at 5.
        nodes.push_back({prefix + (isZeroPadded ? "0" : "") + std::to_string(i) + suffix, kind});
    }
    return nodes;
}

// The names joined into one path, "A/B/C"; an empty first name gives the
// leading "/", an empty last one the trailing "/" of a prefix.
inline std::string nodePath(std::initializer_list<std::string> names) {
    std::string path;
    bool isFirst = true;
    for (const std::string& name : names) {
        // The separator depends on the position, not on whether the path is still empty. That is
        // what makes {"", "A"} come out as "/A": the empty first name adds nothing, the second
        // adds "/A". In the same way {"A", ""} gives "A/". A name may itself be a path, so {"A/B",
        // "C"} gives "A/B/C".
        path += (isFirst ? "" : "/") + name;
        isFirst = false;
    }
    return path;
}

// Lets one row mix fixed nodes with numbered series. The groups keep their order and duplicates
// stay in, which costs no more than a repeated check.
inline std::vector<RequiredNode> join(std::vector<std::vector<RequiredNode>> parts) {
    std::vector<RequiredNode> all;
    for (auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Hero bodies fall from frame 60 of "Jump"; the select screen tints and plays
// the walk by the node "Run"; the attack effect and the boost overlay are
// played whole (rows by pkg-gameplay).
inline std::vector<RequiredLayout> characterLayouts() {
    using K = Kind;
    namespace Action = App::Scene::Action;
    std::vector<RequiredLayout> layouts;
    // Heroes and enemies share the loop because both are numbered 01 to 09; each pass adds five
    // rows, 45 in all. The "0" in the paths is a literal, so a tenth character needs another way
    // to write the number as well as a higher limit.
    for (int i = 1; i <= 9; ++i) {
        const std::string hero = "Ui/Layer/Animation/Yuusya/0" + std::to_string(i) + "/";
        // No nodes are asked for, just the named animations. "Jump" must be one frame longer than
        // the frame the fall starts from: with the fall at 60 the minimum is 61, so the fall has
        // at least a frame to play. The 0 at the end leaves the length of the whole timeline open.
        layouts.push_back({hero + "Basic.csb",
                           {},
                           {{Action::UI_UNIT_RUN_ANIMATION, 1},
                            {Action::UI_UNIT_JUMP_ANIMATION, Action::HERO_FALL_ANIMATION_FRAME + 1},
                            {Action::UI_UNIT_ATTACK_ANIMATION, 1},
                            {Action::UI_UNIT_ATTACK2_ANIMATION, 1},
                            {Action::UI_UNIT_DAMAGE_ANIMATION, 1},
                            {Action::UI_UNIT_DEAD_ANIMATION, 1}},
                           0});
        // Here the whole timeline is played, so the demand is a minimum duration of 1 in place of
        // named animations.
        layouts.push_back({hero + "Run.csb", {{App::Scene::Select::UI_HERO_RUN, K::WIDGET}}, {}, 1});
        // Without nodes or names, this row and the next ask that the document loads cleanly and
        // that its timeline is not empty.
        layouts.push_back({hero + "Effect.csb", {}, {}, 1});
        layouts.push_back({hero + "Boost.csb", {}, {}, 1});
        // An enemy is a single file, where a hero has a folder of four, and it is asked for fewer
        // animations: no jump, no second attack and no death.
        layouts.push_back({"Ui/Layer/Animation/Enemy/0" + std::to_string(i) + ".csb",
                           {},
                           {{Action::UI_UNIT_RUN_ANIMATION, 1},
                            {Action::UI_UNIT_ATTACK_ANIMATION, 1},
                            {Action::UI_UNIT_DAMAGE_ANIMATION, 1}},
                           0});
    }
    return layouts;
}

// Declared ahead so that requiredLayouts() can call it while the long table stays at the end of
// the header.
inline std::vector<RequiredLayout> menuAndRunLayouts();

// The one function the test calls. The order of the rows decides only the order of checking, but
// as a failed ASSERT ends the test, a broken menu layout can hide problems in the character rows.
inline std::vector<RequiredLayout> requiredLayouts() {
    std::vector<RequiredLayout> layouts = menuAndRunLayouts();
    // The temporary vector lives until the loop ends, and the reference is not const, so each row
    // can be moved out of it instead of copied.
    for (RequiredLayout& layout : characterLayouts()) {
        layouts.push_back(std::move(layout));
    }
    return layouts;
}

// Each row reads: file, nodes, named animations, minimum duration. A final 1 marks a layout whose
// timeline has to have some length, a 0 one where that is not checked. A node listed under its
// panel's path must be a direct child there; a bare name may be anywhere in the tree.
inline std::vector<RequiredLayout> menuAndRunLayouts() {
    using K = Kind;
    namespace Action = App::Scene::Action;
    namespace Login = App::Scene::Login;
    namespace Main = App::Scene::Main;
    namespace Option = App::Scene::Option;
    namespace Ranking = App::Scene::Ranking;
    namespace Result = App::Scene::Result;
    namespace Select = App::Scene::Select;
    namespace Status = App::Scene::Status;
    // Has no leading slash, so the popup panel is searched for in the whole tree and the label
    // panel must be its direct child. The popup's texts and button are then asked for as direct
    // children of that second panel.
    const std::string popupBack = nodePath({Main::UI_POPUP_PANEL, Main::UI_POPUP_LABEL_PANEL});
    // This and the next three shorten the paths below. Prefixing a text with its panel matters
    // where a name could also occur elsewhere in the layout: only the one directly inside the
    // panel counts.
    const std::string heroInfo = Select::UI_HERO_DATA_PANEL;
    const std::string myRanking = Ranking::UI_MY_SCORE_PANEL;
    const std::string myRecord = Status::UI_RECORD_PANEL;
    // Used in two ways: once after "/FooterBack", which fixes its place two levels below the root,
    // and then alone as the start of the paths to the boost widgets, where the tree search finds
    // it.
    const std::string footer = Action::UI_FOOTER_PANEL;
    // In the numbered series, nodePath({"", X}) serves as the suffix "/X": a list view L with
    // items P and a count of 10 gives "L/P1/X" to "L/P10/X". A prefix ending in an empty name
    // closes with a slash instead, so the padded series give "Panel/01" to "Panel/05". The
    // tutorial pages use a bare prefix, which makes each page a name searched for in the whole
    // tree. A game change that adds an item or a page needs the matching count raised here, or the
    // new one goes unchecked.
    return {
        {"Ui/Layer/Frame.csb",
         {{nodePath({"", Main::UI_SCENE_PANEL}), K::WIDGET},
          {nodePath({"", Main::UI_SPINNER_PANEL}), K::WIDGET},
          {nodePath({"", Main::UI_POPUP_PANEL}), K::WIDGET},
          {popupBack, K::WIDGET},
          {nodePath({popupBack, Main::UI_POPUP_LABEL_CONNECT_ERROR}), K::TEXT},
          {nodePath({popupBack, Main::UI_POPUP_LABEL_NG_WORD}), K::TEXT},
          {nodePath({popupBack, Main::UI_POPUP_LABEL_NAME_ALREADY_REGISTED}), K::TEXT},
          {nodePath({popupBack, Main::UI_POPUP_LABEL_SAVE_ERROR}), K::TEXT},
          {nodePath({popupBack, Main::UI_POPUP_BUTTON}), K::BUTTON}},
         {{Main::UI_SPINNER_ANIMATION, 1}, {Main::UI_LOADING_ANIMATION, 1}},
         0},
        {"Ui/Layer/Orvane.csb", {}, {}, 1},
        {"Ui/Layer/Title.csb", {{App::Scene::Title::UI_BG_PANEL, K::WIDGET}}, {}, 1},
        {"Ui/Layer/First.csb",
         {{Login::UI_NAME_TEXT_FIELD, K::TEXT_FIELD}, {Login::UI_OK_BUTTON, K::BUTTON}},
         {},
         0},
        {"Ui/Layer/NameCheck.csb",
         {{Login::CHECK_UI_NAME_TEXT, K::TEXT},
          {Login::CHECK_UI_OK_BUTTON, K::BUTTON},
          {Login::CHECK_UI_CANCEL_BUTTON, K::BUTTON}},
         {},
         0},
        {"Ui/Layer/Select.csb",
         join({{{Select::UI_STATUS_BUTTON, K::BUTTON},
                {Select::UI_RANKING_BUTTON, K::BUTTON},
                {Select::UI_OPTION_BUTTON, K::BUTTON},
                {Select::UI_HAVE_COIN_PANEL, K::WIDGET},
                {nodePath({Select::UI_HAVE_COIN_PANEL, Select::UI_HAVE_COIN_TEXT}), K::TEXT},
                {Select::UI_HERO_LIST_VIEW, K::LIST_VIEW},
                {nodePath({Select::UI_HERO_LIST_VIEW, Select::UI_PRINCESS_PANEL, Select::UI_ANIMATION_PANEL}),
                 K::WIDGET},
                {Select::UI_TITLE_TEXT, K::TEXT},
                {heroInfo, K::WIDGET},
                {nodePath({heroInfo, Select::UI_INFO_NAME_TEXT}), K::TEXT},
                {nodePath({heroInfo, Select::UI_INFO_DETAIL_TEXT}), K::TEXT},
                {nodePath({heroInfo, Select::UI_INFO_HP_PANEL}), K::NODE},
                {nodePath({heroInfo, Select::UI_INFO_ATK_PANEL}), K::NODE},
                {nodePath({heroInfo, Select::UI_INFO_COIN_PANEL}), K::NODE},
                {nodePath({heroInfo, Select::UI_INFO_COIN_PANEL, Select::UI_INFO_COIN_TEXT}), K::TEXT}},
               numbered(nodePath({Select::UI_HERO_LIST_VIEW, Select::UI_HERO_PANEL}), 10,
                        nodePath({"", Select::UI_ANIMATION_PANEL}), K::WIDGET),
               numbered(nodePath({heroInfo, Select::UI_INFO_HP_PANEL, ""}), 5, "", K::NODE, true),
               numbered(nodePath({heroInfo, Select::UI_INFO_ATK_PANEL, ""}), 5, "", K::NODE, true)}),
         {},
         1},
        {"Ui/Layer/BuyCheck.csb", {{"BtnYes", K::BUTTON}, {"BtnNo", K::BUTTON}}, {}, 0},
        {"Ui/Layer/Review.csb", {{"BtnYes", K::BUTTON}, {"BtnNo", K::BUTTON}, {"Title", K::TEXT}}, {}, 0},
        {"Ui/Layer/Option.csb",
         {{Option::UI_BGM_ON_BUTTON, K::BUTTON},
          {Option::UI_BGM_OFF_BUTTON, K::BUTTON},
          {Option::UI_SE_ON_BUTTON, K::BUTTON},
          {Option::UI_SE_OFF_BUTTON, K::BUTTON},
          {Option::UI_FEATURED_BUTTON, K::BUTTON},
          {Option::UI_DEVELOPER_BUTTON, K::BUTTON},
          {Option::UI_BACK_BUTTON, K::BUTTON}},
         {},
         0},
        {"Ui/Layer/GamePlay/Result.csb",
         {{Result::UI_SCORE_TEXT, K::TEXT},
          {Result::UI_DISTANCE_TEXT, K::TEXT},
          {Result::UI_KILL_COUNT_TEXT, K::TEXT},
          {Result::UI_COIN_TEXT, K::TEXT},
          {Result::UI_COIN_MAX_TEXT, K::TEXT},
          {Result::UI_COIN_TOTAL_TEXT, K::TEXT},
          {Result::UI_SELECT_BUTTON, K::BUTTON},
          {Result::UI_ACTION_BUTTON, K::BUTTON},
          {Result::UI_RANKING_BUTTON, K::BUTTON},
          {Result::UI_STATUS_BUTTON, K::BUTTON},
          {Result::UI_APP_BUTTON, K::BUTTON},
          {Result::UI_OPTION_BUTTON, K::BUTTON}},
         {},
         0},
        {"Ui/Layer/GamePlay/BestScore.csb",
         {{Result::UI_BEST_SCORE_YES_BUTTON, K::BUTTON}, {Result::UI_BEST_SCORE_NO_BUTTON, K::BUTTON}},
         {},
         0},
        {"Ui/Layer/Ranking/Main.csb",
         join({{{Ranking::UI_SCORE_BUTTON, K::BUTTON},
                {Ranking::UI_DISTANCE_BUTTON, K::BUTTON},
                {Ranking::UI_KILL_BUTTON, K::BUTTON},
                {Ranking::UI_PREV_BUTTON, K::BUTTON},
                {Ranking::UI_NEXT_BUTTON, K::BUTTON},
                {Ranking::UI_SELF_BUTTON, K::BUTTON},
                {Ranking::UI_BACK_BUTTON, K::BUTTON},
                {Ranking::UI_HEADER_PANEL, K::WIDGET},
                {nodePath({Ranking::UI_HEADER_PANEL, Ranking::UI_TYPE_NAME}), K::TEXT},
                {Ranking::UI_RANKING_LIST_VIEW, K::LIST_VIEW},
                {myRanking, K::WIDGET},
                {nodePath({myRanking, Ranking::UI_MY_NAME_TEXT}), K::TEXT},
                {nodePath({myRanking, Ranking::UI_MY_TYPE_TEXT}), K::TEXT},
                {nodePath({myRanking, Ranking::UI_MY_SCORE_TEXT}), K::TEXT},
                {nodePath({myRanking, Ranking::UI_MY_ORDER_TEXT}), K::TEXT}},
               numbered(nodePath({Ranking::UI_RANKING_LIST_VIEW, Ranking::UI_RANKING_PARENT_PANEL}), 10,
                        nodePath({"", Ranking::UI_RANKING_SCORE_PANEL}), K::WIDGET)}),
         {},
         0},
        {"Ui/Layer/Ranking/List.csb",
         {{Ranking::UI_IMAGE, K::WIDGET},
          {Ranking::UI_ORDER_TEXT, K::TEXT},
          {Ranking::UI_NAME_TEXT, K::TEXT},
          {Ranking::UI_SCORE_TEXT, K::TEXT},
          {Ranking::UI_HERO_PANEL, K::WIDGET}},
         {},
         0},
        {"Ui/Layer/Status/Main.csb",
         join({{{Status::UI_COIN_TEXT, K::TEXT},
                {Status::UI_BACK_BUTTON, K::BUTTON},
                {myRecord, K::WIDGET},
                {nodePath({myRecord, Status::UI_RECORD_SCORE_TEXT}), K::TEXT},
                {nodePath({myRecord, Status::UI_RECORD_TOTAL_SCORE_TEXT}), K::TEXT},
                {nodePath({myRecord, Status::UI_RECORD_DISTANCE_TEXT}), K::TEXT},
                {nodePath({myRecord, Status::UI_RECORD_TOTAL_DISTANCE_TEXT}), K::TEXT},
                {nodePath({myRecord, Status::UI_RECORD_KILL_TEXT}), K::TEXT},
                {nodePath({myRecord, Status::UI_RECORD_TOTAL_KILL_TEXT}), K::TEXT},
                {Status::UI_RANKING_LIST_VIEW, K::LIST_VIEW}},
               numbered(nodePath({Status::UI_RANKING_LIST_VIEW, Status::UI_RANKING_PARENT_PANEL}), 10,
                        nodePath({"", Status::UI_RANKING_SCORE_PANEL}), K::WIDGET)}),
         {},
         0},
        {"Ui/Layer/Status/List.csb",
         {{Status::UI_ORDER_TEXT, K::TEXT},
          {Status::UI_SCORE_TEXT, K::TEXT},
          {Status::UI_DISTANCE_TEXT, K::TEXT},
          {Status::UI_KILL_TEXT, K::TEXT},
          {Status::UI_COMBO_TEXT, K::TEXT},
          {Status::UI_HERO_PANEL, K::WIDGET}},
         {},
         0},
        {"Ui/Layer/Animation/Princess.csb", {{Select::UI_PRINCESS_RUN, K::WIDGET}}, {}, 1},
        // The run (rows by pkg-gameplay). The world panels are direct children of
        // the play area; the read-outs look their widgets up among the panels'
        // direct children; the boost gauge plays and pauses the timeline of the
        // layout three levels above its footer panel (FooterBack holds it).
        {"Ui/Layer/GamePlay/Main.csb",
         join({{{Action::UI_SCROLL_PANEL, K::WIDGET},
                {nodePath({Action::UI_SCROLL_PANEL, Action::UI_BG_PANEL}), K::WIDGET},
                {nodePath({Action::UI_SCROLL_PANEL, Action::UI_LAND_PANEL}), K::WIDGET},
                {nodePath({Action::UI_SCROLL_PANEL, Action::UI_HERO_PANEL}), K::WIDGET},
                {nodePath({Action::UI_SCROLL_PANEL, Action::UI_MONSTER_PANEL}), K::WIDGET},
                {nodePath({Action::UI_SCROLL_PANEL, Action::UI_COIN_PANEL}), K::WIDGET},
                {Action::UI_POPUP_PANEL, K::WIDGET},
                {nodePath({Action::UI_HEADER_PANEL, Action::UI_DISTANCE_NUM_TEXT}), K::TEXT},
                {nodePath({Action::UI_HEADER_PANEL, Action::UI_DISTANCE_BAR}), K::LOADING_BAR},
                {nodePath({"", "FooterBack", footer}), K::WIDGET},
                {nodePath({footer, Action::UI_BOOST_BAR}), K::LOADING_BAR},
                {nodePath({footer, Action::UI_BOOST_BUTTON}), K::BUTTON},
                {nodePath({footer, Action::UI_BOOST_ANIMATION}), K::WIDGET}},
               numbered(nodePath({Action::UI_LIFE_PANEL, ""}), 5, "", K::WIDGET, true),
               {{Action::UI_INFO_COIN_TEXT, K::TEXT},
                {Action::UI_INFO_SCORE_TEXT, K::TEXT},
                {Action::UI_INFO_COMBO_TEXT, K::TEXT},
                {Action::UI_ATTACK_BUTTON, K::WIDGET},
                {Action::UI_JUMP_BUTTON, K::WIDGET},
                {Action::UI_PAUSE_BUTTON, K::BUTTON}}}),
         {},
         1},
        {"Ui/Layer/GamePlay/HowTo.csb",
         join({numbered(Action::UI_PAGE_PANEL, 4, "", K::WIDGET),
               {{Action::UI_PREV_BUTTON, K::BUTTON},
                {Action::UI_NEXT_BUTTON, K::BUTTON},
                {Action::UI_CLOSE_BUTTON, K::BUTTON}}}),
         {},
         0},
        {"Ui/Layer/GamePlay/Pause.csb",
         {{Action::UI_PAUSE_RETURN_BUTTON, K::BUTTON}, {Action::UI_PAUSE_CLOSE_BUTTON, K::BUTTON}},
         {},
         0},
        {"Ui/Layer/GamePlay/GameOver.csb",
         {{Action::UI_PAUSE_REVIVAL_BUTTON, K::BUTTON},
          {Action::UI_PAUSE_TWITTER_BUTTON, K::BUTTON},
          {Action::UI_PAUSE_END_BUTTON, K::BUTTON}},
         {},
         0},
        {"Ui/Layer/Animation/Efect.csb",
         {},
         {{Action::UI_HERO_SPEED_UP_ANIMATION, 1}, {Action::UI_HERO_SPEED_DOWN_ANIMATION, 1}},
         0},
    };
}

}  // namespace PackageTest
