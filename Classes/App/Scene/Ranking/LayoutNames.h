#pragma once

// Names the ranking screen looks up in its layouts; the asset generator writes
// them with the same constants, so this header includes nothing.

namespace App {
namespace Scene {
namespace Ranking {

// Nodes of the ranking layouts: the screen, its own-entry panel and a row.
inline constexpr const char* UI_SCORE_BUTTON = "TabScore";
inline constexpr const char* UI_DISTANCE_BUTTON = "TabDistance";
inline constexpr const char* UI_KILL_BUTTON = "TabKills";
inline constexpr const char* UI_PREV_BUTTON = "Prev";
inline constexpr const char* UI_NEXT_BUTTON = "Next";
inline constexpr const char* UI_SELF_BUTTON = "MyRank";
inline constexpr const char* UI_MY_RANKING_BUTTON = "MyRank";
inline constexpr const char* UI_BACK_BUTTON = "BtnBack";
inline constexpr const char* UI_HEADER_PANEL = "ImageHeader";
inline constexpr const char* UI_TYPE_NAME = "Score";
inline constexpr const char* UI_RANKING_LIST_VIEW = "ListViewRecord";
inline constexpr const char* UI_RANKING_PARENT_PANEL = "Panel";
inline constexpr const char* UI_RANKING_SCORE_PANEL = "Panel";
inline constexpr const char* UI_MY_SCORE_PANEL = "MyInfo";
inline constexpr const char* UI_MY_NAME_TEXT = "Name";
inline constexpr const char* UI_MY_TYPE_TEXT = "Score";
inline constexpr const char* UI_MY_SCORE_TEXT = "ScoreNum";
inline constexpr const char* UI_MY_ORDER_TEXT = "Rank";
inline constexpr const char* UI_IMAGE = "Background";
inline constexpr const char* UI_ORDER_TEXT = "RankNum";
inline constexpr const char* UI_NAME_TEXT = "Name";
inline constexpr const char* UI_SCORE_TEXT = "Score";
inline constexpr const char* UI_HERO_PANEL = "PanelChara";

}  // namespace Ranking
}  // namespace Scene
}  // namespace App
