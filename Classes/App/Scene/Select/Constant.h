#pragma once

namespace App {
namespace Scene {
namespace Select {

// Nodes of the select layout.
inline constexpr const char* UI_STATUS_BUTTON = "BtnStatus";
inline constexpr const char* UI_RANKING_BUTTON = "BtnRanking";
inline constexpr const char* UI_OPTION_BUTTON = "BtnOption";
inline constexpr const char* UI_HAVE_COIN_PANEL = "CoinBack";
inline constexpr const char* UI_HAVE_COIN_TEXT = "Num";
inline constexpr const char* UI_HERO_LIST_VIEW = "ListView";
// Buttons beside the list that move it one tile; a layout may leave them out.
inline constexpr const char* UI_LIST_LEFT_BUTTON = "ArrowLeft";
inline constexpr const char* UI_LIST_RIGHT_BUTTON = "ArrowRight";
inline constexpr const char* UI_PRINCESS_PANEL = "Princess";
// Followed by the hero's catalogue index + 1 ("Yuusya1" ... "Yuusya10").
inline constexpr const char* UI_HERO_PANEL = "Yuusya";
inline constexpr const char* UI_ANIMATION_PANEL = "Animation";
inline constexpr const char* UI_TITLE_TEXT = "Title";
inline constexpr const char* UI_HERO_DATA_PANEL = "CharacterInfo";
inline constexpr const char* UI_INFO_NAME_TEXT = "Name";
inline constexpr const char* UI_INFO_DETAIL_TEXT = "Description";
// Their icons are named "01", "02", ...
inline constexpr const char* UI_INFO_HP_PANEL = "HpBack";
inline constexpr const char* UI_INFO_ATK_PANEL = "AtkBack";
inline constexpr const char* UI_INFO_COIN_PANEL = "HeroBuy";
inline constexpr const char* UI_INFO_COIN_TEXT = "CoinNum";
// Nodes of the tiles' animations.
inline constexpr const char* UI_HERO_RUN = "Run";
inline constexpr const char* UI_PRINCESS_RUN = "Walk";

// Every this many showings of a select screen an interstitial is shown.
inline constexpr int INTERSTITIAL_SHOW_INTERVAL = 5;
// Coins given for a review.
inline constexpr int REVIEW_REWARD_COIN = 1000;

}  // namespace Select
}  // namespace Scene
}  // namespace App
