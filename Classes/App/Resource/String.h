#pragma once

// Texts the game shows, stored exactly as they appear on screen.
namespace App {
namespace Resource {
namespace String {

// Instruction line of the select screen, by the tile at the list's centre.
inline constexpr const char* SELECT_TITLE_PRINCESS = "タップして姫の話を聞いてみよう！";
inline constexpr const char* SELECT_TITLE_OPENED = "勇者をタップしてスタート！";
inline constexpr const char* SELECT_TITLE_CLOSED = "タップして勇者を仲間にしよう！";
inline constexpr const char* REVIEW_POPUP_TITLE = "レビューをして\n1000コインゲット！";

// Ranking screen: title of each kind, the own panel's caption, its value
// without an entry and the unit after the value; the own rank; an empty row.
inline constexpr const char* RANKING_TITLE_SCORE = "スコア";
inline constexpr const char* RANKING_TITLE_DISTANCE = "距離";
inline constexpr const char* RANKING_TITLE_KILL = "撃破";
inline constexpr const char* RANKING_CAPTION_SCORE = "Best スコア";
inline constexpr const char* RANKING_CAPTION_DISTANCE = "Best 距離";
inline constexpr const char* RANKING_CAPTION_KILL = "Best 撃破数";
inline constexpr const char* RANKING_NO_ENTRY_SCORE = "-点";
inline constexpr const char* RANKING_NO_ENTRY_DISTANCE = "-ｍ";
inline constexpr const char* RANKING_NO_ENTRY_KILL = "-体";
inline constexpr const char* RANKING_UNIT_SCORE = "点";
inline constexpr const char* RANKING_UNIT_DISTANCE = "ｍ";
inline constexpr const char* RANKING_UNIT_KILL = "体";
inline constexpr const char* RANKING_RANK_NO_ENTRY = "現在 - 位";
inline constexpr const char* RANKING_RANK_PREFIX = "現在 ";
inline constexpr const char* RANKING_RANK_SUFFIX = " 位";
inline constexpr const char* RANKING_EMPTY_RANK = "-";
inline constexpr const char* RANKING_EMPTY_VALUE = "--------";

// Status screen: a row without a run.
inline constexpr const char* STATUS_EMPTY_RANK = "-";
inline constexpr const char* STATUS_EMPTY_VALUE = "--------";

// Share text of the game-over overlay; the two store links go between the
// pieces.
inline constexpr const char* TITLE_TWITTER_0 =
    "無料カジュアルゲーム「Brindlemoor」\n"
    "浮かぶ大地を駆け抜けて、魔物をなぎ倒せ！\n"
    "\n"
    "Android版\n";
inline constexpr const char* TITLE_TWITTER_1 = "\n\niOS版\n";
inline constexpr const char* TITLE_TWITTER_2 = "\n\n#Brindlemoor";

}  // namespace String
}  // namespace Resource
}  // namespace App
