#pragma once

// Names the result screen and its best-score popup look up in their layouts;
// the asset generator writes them with the same constants, so this header
// includes nothing.

namespace App {
namespace Scene {
namespace Result {

// Nodes of the result layout.
inline constexpr const char* UI_SCORE_TEXT = "ScoreNum";
inline constexpr const char* UI_DISTANCE_TEXT = "DistanceNum";
inline constexpr const char* UI_KILL_COUNT_TEXT = "KillsNum";
inline constexpr const char* UI_COIN_TEXT = "CoinNum";
inline constexpr const char* UI_COIN_MAX_TEXT = "HighNum";
inline constexpr const char* UI_COIN_TOTAL_TEXT = "TotalNum";
inline constexpr const char* UI_SELECT_BUTTON = "BtnBack";
inline constexpr const char* UI_ACTION_BUTTON = "BtnRetry";
inline constexpr const char* UI_RANKING_BUTTON = "BtnRanking";
inline constexpr const char* UI_STATUS_BUTTON = "BtnStatus";
inline constexpr const char* UI_APP_BUTTON = "BtnFeatured";
inline constexpr const char* UI_OPTION_BUTTON = "BtnOption";

// Buttons of the best-score popup.
inline constexpr const char* UI_BEST_SCORE_YES_BUTTON = "BtnYes";
inline constexpr const char* UI_BEST_SCORE_NO_BUTTON = "BtnNo";

}  // namespace Result
}  // namespace Scene
}  // namespace App
