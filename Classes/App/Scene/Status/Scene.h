#pragma once

#include "App/Scene/Base.h"
#include "App/Scene/ShowingCounts.h"

namespace App::Data {
class Ranking;
class Record;
}  // namespace App::Data
namespace Library::Ui {
class Ui;
}  // namespace Library::Ui

namespace App {
namespace Scene {
namespace Status {

// Nodes of the status layouts: the screen, its record panel and one row of
// the best runs.
inline constexpr const char* UI_COIN_TEXT = "CoinNum";
inline constexpr const char* UI_BACK_BUTTON = "BtnBack";
inline constexpr const char* UI_RECORD_PANEL = "MyInfo";
inline constexpr const char* UI_RECORD_SCORE_TEXT = "HighScoreNum";
inline constexpr const char* UI_RECORD_TOTAL_SCORE_TEXT = "TotalScoreNum";
inline constexpr const char* UI_RECORD_DISTANCE_TEXT = "HighDistanceNum";
inline constexpr const char* UI_RECORD_TOTAL_DISTANCE_TEXT = "TotalDistanceNum";
inline constexpr const char* UI_RECORD_KILL_TEXT = "HighKillsNum";
inline constexpr const char* UI_RECORD_TOTAL_KILL_TEXT = "TotalKillsNum";
inline constexpr const char* UI_RANKING_LIST_VIEW = "ListViewRecord";
inline constexpr const char* UI_RANKING_PARENT_PANEL = "Panel";
inline constexpr const char* UI_RANKING_SCORE_PANEL = "Panel";
inline constexpr const char* UI_ORDER_TEXT = "RankNum";
inline constexpr const char* UI_SCORE_TEXT = "Score";
inline constexpr const char* UI_DISTANCE_TEXT = "Distance";
inline constexpr const char* UI_KILL_TEXT = "Kills";
inline constexpr const char* UI_COMBO_TEXT = "Combo";
inline constexpr const char* UI_HERO_PANEL = "PanelChara";

// Rows of the list of best runs, as many as the local ranking keeps.
inline constexpr int STATUS_ROW_NUM = 10;
// Every this many status screens of a process, an interstitial is shown.
inline constexpr int STATUS_INTERSTITIAL_INTERVAL = 3;

// The player's own numbers: coins on the server, the local record and the
// ten best runs with their heroes. Record and runs are shown once the coin
// count has arrived.
class Scene : public Base {
public:
    static Scene* create();
    bool init() override;

    virtual void initUi();
    void initRecord();
    void setRecord(const Data::Record* pRecord);
    void setRanking(const Data::Ranking* pRanking);

    // Status screens created since the last interstitial (process-wide).
    static int getCreateCount() { return ShowingCounts::get().status; }

protected:
    Scene();

private:
    void onCoinNum(int coinNum);
    void setRecordText(const char* name, long long value);

    Library::Ui::Ui* mpUi;
};

}  // namespace Status
}  // namespace Scene
}  // namespace App
