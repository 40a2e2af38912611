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

}  // namespace String
}  // namespace Resource
}  // namespace App
