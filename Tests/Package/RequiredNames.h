#pragma once

#include <string>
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
inline std::vector<RequiredNode> numbered(const std::string& prefix, int count, const std::string& suffix, Kind kind,
                                          bool isZeroPadded = false) {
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

inline std::vector<RequiredLayout> requiredLayouts() {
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
          {"ErrorPopUp/Back/BtnOk", K::BUTTON}},
         {{"Move", 1}, {"Stop", 1}},
         0},
        {"Ui/Layer/Orvane.csb", {}, {}, 1},
        {"Ui/Layer/Title.csb", {{"Animation", K::WIDGET}}, {}, 1},
        {"Ui/Layer/First.csb", {{"TextField", K::TEXT_FIELD}, {"BtnOk", K::BUTTON}}, {}, 0},
        {"Ui/Layer/NameCheck.csb", {{"Name", K::TEXT}, {"BtnOk", K::BUTTON}, {"BtnCancel", K::BUTTON}}, {}, 0},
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
    };
}

}  // namespace PackageTest
