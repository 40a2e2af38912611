#pragma once

#include <string>
#include <utility>
#include <vector>

// What the game asks of each layout document of the package: the nodes it
// looks up by name, of the widget kind it casts them to, and the named
// animations it plays. Add a row (or names to a row) whenever game code asks
// a layout for something new.
namespace PackageTest {

enum class Kind { WIDGET, NODE, TEXT, BUTTON, IMAGE_VIEW, LOADING_BAR, LIST_VIEW, TEXT_FIELD };

// "A" is found anywhere in the tree with the game's widget search; each
// further "/B" must be a direct child (for a list or scroll view: one of its
// items). A leading "/" makes the first name a direct child of the root.
struct RequiredNode {
    std::string path;
    Kind kind;
};

struct RequiredAnimation {
    std::string name;
    int minFrames;  // shortest length the game relies on
};

struct RequiredLayout {
    std::string file;
    std::vector<RequiredNode> nodes;
    std::vector<RequiredAnimation> animations;
    // The game plays the whole timeline (a logo that ends, a loop); 0: not played as a whole.
    int minDuration;
};

// The names prefix + 1 .. prefix + count, each followed by suffix.
inline std::vector<RequiredNode> numbered(const std::string& prefix, int count, const std::string& suffix,
                                          Kind kind, bool isZeroPadded = false) {
    std::vector<RequiredNode> nodes;
    for (int i = 1; i <= count; ++i) {
        nodes.push_back({prefix + (isZeroPadded ? "0" : "") + std::to_string(i) + suffix, kind});
    }
    return nodes;
}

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
    std::vector<RequiredLayout> layouts;
    for (int i = 1; i <= 9; ++i) {
        const std::string hero = "Ui/Layer/Animation/Yuusya/0" + std::to_string(i) + "/";
        layouts.push_back(
            {hero + "Basic.csb",
             {},
             {{"Run", 1}, {"Jump", 61}, {"Attack", 1}, {"Attack2", 1}, {"Damage", 1}, {"GameOver", 1}},
             0});
        layouts.push_back({hero + "Run.csb", {{"Run", K::WIDGET}}, {}, 1});
        layouts.push_back({hero + "Effect.csb", {}, {}, 1});
        layouts.push_back({hero + "Boost.csb", {}, {}, 1});
        layouts.push_back({"Ui/Layer/Animation/Enemy/0" + std::to_string(i) + ".csb",
                           {},
                           {{"Run", 1}, {"Attack", 1}, {"Damage", 1}},
                           0});
    }
    return layouts;
}

inline std::vector<RequiredLayout> menuAndRunLayouts();

inline std::vector<RequiredLayout> requiredLayouts() {
    std::vector<RequiredLayout> layouts = menuAndRunLayouts();
    for (RequiredLayout& layout : characterLayouts()) {
        layouts.push_back(std::move(layout));
    }
    return layouts;
}

inline std::vector<RequiredLayout> menuAndRunLayouts() {
    using K = Kind;
    return {
        {"Ui/Layer/Frame.csb",
         {{"/Panel", K::WIDGET},
          {"/Spinner", K::WIDGET},
          {"/ErrorPopUp", K::WIDGET},
          {"ErrorPopUp/Back", K::WIDGET},
          {"ErrorPopUp/Back/LabelError", K::TEXT},
          {"ErrorPopUp/Back/LabelWarning", K::TEXT},
          {"ErrorPopUp/Back/LabelOverlap", K::TEXT},
          {"ErrorPopUp/Back/LabelStorage", K::TEXT},
          {"ErrorPopUp/Back/BtnOk", K::BUTTON}},
         {{"Move", 1}, {"Stop", 1}},
         0},
        {"Ui/Layer/Orvane.csb", {}, {}, 1},
        {"Ui/Layer/Title.csb", {{"Animation", K::WIDGET}}, {}, 1},
        {"Ui/Layer/First.csb", {{"TextField", K::TEXT_FIELD}, {"BtnOk", K::BUTTON}}, {}, 0},
        {"Ui/Layer/NameCheck.csb",
         {{"Name", K::TEXT}, {"BtnOk", K::BUTTON}, {"BtnCancel", K::BUTTON}},
         {},
         0},
        {"Ui/Layer/Select.csb",
         join({{{"BtnStatus", K::BUTTON},
                {"BtnRanking", K::BUTTON},
                {"BtnOption", K::BUTTON},
                {"CoinBack", K::WIDGET},
                {"CoinBack/Num", K::TEXT},
                {"ListView", K::LIST_VIEW},
                {"ListView/Princess/Animation", K::WIDGET},
                {"Title", K::TEXT},
                {"CharacterInfo", K::WIDGET},
                {"CharacterInfo/Name", K::TEXT},
                {"CharacterInfo/Description", K::TEXT},
                {"CharacterInfo/HpBack", K::NODE},
                {"CharacterInfo/AtkBack", K::NODE},
                {"CharacterInfo/HeroBuy", K::NODE},
                {"CharacterInfo/HeroBuy/CoinNum", K::TEXT}},
               numbered("ListView/Yuusya", 10, "/Animation", K::WIDGET),
               numbered("CharacterInfo/HpBack/", 5, "", K::NODE, true),
               numbered("CharacterInfo/AtkBack/", 5, "", K::NODE, true)}),
         {},
         1},
        {"Ui/Layer/BuyCheck.csb", {{"BtnYes", K::BUTTON}, {"BtnNo", K::BUTTON}}, {}, 0},
        {"Ui/Layer/Review.csb", {{"BtnYes", K::BUTTON}, {"BtnNo", K::BUTTON}, {"Title", K::TEXT}}, {}, 0},
        {"Ui/Layer/Option.csb",
         {{"MusicOn", K::BUTTON},
          {"MusicOff", K::BUTTON},
          {"SoundOn", K::BUTTON},
          {"SoundOff", K::BUTTON},
          {"Featured", K::BUTTON},
          {"OrvaneApp", K::BUTTON},
          {"BtnBack", K::BUTTON}},
         {},
         0},
        {"Ui/Layer/GamePlay/Result.csb",
         {{"ScoreNum", K::TEXT},
          {"DistanceNum", K::TEXT},
          {"KillsNum", K::TEXT},
          {"CoinNum", K::TEXT},
          {"HighNum", K::TEXT},
          {"TotalNum", K::TEXT},
          {"BtnBack", K::BUTTON},
          {"BtnRetry", K::BUTTON},
          {"BtnRanking", K::BUTTON},
          {"BtnStatus", K::BUTTON},
          {"BtnFeatured", K::BUTTON},
          {"BtnOption", K::BUTTON}},
         {},
         0},
        {"Ui/Layer/GamePlay/BestScore.csb", {{"BtnYes", K::BUTTON}, {"BtnNo", K::BUTTON}}, {}, 0},
        {"Ui/Layer/Ranking/Main.csb",
         join({{{"TabScore", K::BUTTON},
                {"TabDistance", K::BUTTON},
                {"TabKills", K::BUTTON},
                {"Prev", K::BUTTON},
                {"Next", K::BUTTON},
                {"MyRank", K::BUTTON},
                {"BtnBack", K::BUTTON},
                {"ImageHeader", K::WIDGET},
                {"ImageHeader/Score", K::TEXT},
                {"ListViewRecord", K::LIST_VIEW},
                {"MyInfo", K::WIDGET},
                {"MyInfo/Name", K::TEXT},
                {"MyInfo/Score", K::TEXT},
                {"MyInfo/ScoreNum", K::TEXT},
                {"MyInfo/Rank", K::TEXT}},
               numbered("ListViewRecord/Panel", 10, "/Panel", K::WIDGET)}),
         {},
         0},
        {"Ui/Layer/Ranking/List.csb",
         {{"Background", K::WIDGET},
          {"RankNum", K::TEXT},
          {"Name", K::TEXT},
          {"Score", K::TEXT},
          {"PanelChara", K::WIDGET}},
         {},
         0},
        {"Ui/Layer/Status/Main.csb",
         join({{{"CoinNum", K::TEXT},
                {"BtnBack", K::BUTTON},
                {"MyInfo", K::WIDGET},
                {"MyInfo/HighScoreNum", K::TEXT},
                {"MyInfo/TotalScoreNum", K::TEXT},
                {"MyInfo/HighDistanceNum", K::TEXT},
                {"MyInfo/TotalDistanceNum", K::TEXT},
                {"MyInfo/HighKillsNum", K::TEXT},
                {"MyInfo/TotalKillsNum", K::TEXT},
                {"ListViewRecord", K::LIST_VIEW}},
               numbered("ListViewRecord/Panel", 10, "/Panel", K::WIDGET)}),
         {},
         0},
        {"Ui/Layer/Status/List.csb",
         {{"RankNum", K::TEXT},
          {"Score", K::TEXT},
          {"Distance", K::TEXT},
          {"Kills", K::TEXT},
          {"Combo", K::TEXT},
          {"PanelChara", K::WIDGET}},
         {},
         0},
        {"Ui/Layer/Animation/Princess.csb", {{"Walk", K::WIDGET}}, {}, 1},
        // The run (rows by pkg-gameplay). The world panels are direct children of
        // the play area; the read-outs look their widgets up among the panels'
        // direct children; the boost gauge plays and pauses the timeline of the
        // layout three levels above its footer panel (FooterBack holds it).
        {"Ui/Layer/GamePlay/Main.csb",
         {{"PanelScroll", K::WIDGET},
          {"PanelScroll/StageBack", K::WIDGET},
          {"PanelScroll/Stage", K::WIDGET},
          {"PanelScroll/Yuusya", K::WIDGET},
          {"PanelScroll/Enemy", K::WIDGET},
          {"PanelScroll/Coin", K::WIDGET},
          {"PanelPopup", K::WIDGET},
          {"PanelHeader/DistanceNum", K::TEXT},
          {"PanelHeader/DistanceGauge", K::LOADING_BAR},
          {"/FooterBack/PanelFooter", K::WIDGET},
          {"PanelFooter/BoostGauge", K::LOADING_BAR},
          {"PanelFooter/Boost", K::BUTTON},
          {"PanelFooter/BoostAnimation", K::WIDGET},
          {"PanelHert/01", K::WIDGET},
          {"PanelHert/02", K::WIDGET},
          {"PanelHert/03", K::WIDGET},
          {"PanelHert/04", K::WIDGET},
          {"PanelHert/05", K::WIDGET},
          {"CoinNum", K::TEXT},
          {"ScoreNum", K::TEXT},
          {"ComboNum", K::TEXT},
          {"ImageAttack", K::WIDGET},
          {"ImageJump", K::WIDGET},
          {"BtnPause", K::BUTTON}},
         {},
         1},
        {"Ui/Layer/GamePlay/HowTo.csb",
         join({numbered("Panel0", 4, "", K::WIDGET),
               {{"BtnPrev", K::BUTTON}, {"BtnNext", K::BUTTON}, {"BtnClose", K::BUTTON}}}),
         {},
         0},
        {"Ui/Layer/GamePlay/Pause.csb", {{"BtnTwitter", K::BUTTON}, {"BtnRevival", K::BUTTON}}, {}, 0},
        {"Ui/Layer/GamePlay/GameOver.csb",
         {{"BtnRevival", K::BUTTON}, {"BtnTwitter", K::BUTTON}, {"BtnEnd", K::BUTTON}},
         {},
         0},
        {"Ui/Layer/Animation/Efect.csb", {}, {{"SpeedUp", 1}, {"SpeedDown", 1}}, 0},
    };
}

}  // namespace PackageTest
