#pragma once

// Names the status screen looks up in its layouts; the asset generator writes
// them with the same constants, so this header includes nothing.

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

}  // namespace Status
}  // namespace Scene
}  // namespace App
