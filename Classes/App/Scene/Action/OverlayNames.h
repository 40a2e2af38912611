#pragma once

// Names the overlays of a run (how-to, pause, game over) look up in their
// layouts; the asset generator writes them with the same constants, so this
// header includes nothing.

namespace App {
namespace Scene {
namespace Action {

// The how-to pages: "Panel01" ... "Panel04" and the page buttons.
constexpr const char* UI_PAGE_PANEL = "Panel0";
constexpr const char* UI_PREV_BUTTON = "BtnPrev";
constexpr const char* UI_NEXT_BUTTON = "BtnNext";
constexpr const char* UI_CLOSE_BUTTON = "BtnClose";

// The pause layout reuses two button names of the game-over layout.
constexpr const char* UI_PAUSE_RETURN_BUTTON = "BtnTwitter";
constexpr const char* UI_PAUSE_CLOSE_BUTTON = "BtnRevival";

// The game-over buttons.
constexpr const char* UI_PAUSE_REVIVAL_BUTTON = "BtnRevival";
constexpr const char* UI_PAUSE_TWITTER_BUTTON = "BtnTwitter";
constexpr const char* UI_PAUSE_END_BUTTON = "BtnEnd";

}  // namespace Action
}  // namespace Scene
}  // namespace App
