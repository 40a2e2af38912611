/*
 * Gathers the compile-time values that the parts of a run have to agree on, so that a change here
 * reaches every file that includes it. The numbers are tuned against one another: speeds, gravity,
 * gaps and distances share the same units. The strings are looked up as node names and must match
 * the layout exactly; Boost, for one, finds its bar, button and animation this way and goes
 * without any it cannot find.
 */
#pragma once

// Numbers and node names of a run, shared by the action scene, its units,
// its terrain and its read-outs. The overlays keep their names in
// OverlayNames.h.
namespace App {
namespace Scene {
namespace Action {

// --- scene and camera ---
constexpr float SCROLL_PER_SECOND = 1000.0f;
constexpr float ADD_SPEED_PER_STAGE = 10.0f;
constexpr float DISTANCE_PER_SCROLL = 0.025f;
// At 0.025 per unit of scroll, this distance takes 40000 units, or 40 seconds at SCROLL_PER_SECOND
// without added speed.
constexpr float DISTANCE_PER_STAGE = 1000.0f;
constexpr float BG_POS_PER_SCROLL = 0.025f;
constexpr float CAMERA_OFFSET_FROM_HERO_X = 400.0f;
constexpr float CAMERA_DEFAULT_POS_Y = 600.0f;
constexpr float CAMERA_MOVE_START_POS_Y = 600.0f;
constexpr float DEAD_HEIGHT = -1000.0f;
constexpr float FADE_IN_SECOND = 1.6f;
constexpr float FADE_OUT_SECOND = 1.6f;
constexpr float COIN_MOVE_SPEED_X = 200.0f;
// Each defeated monster adds one, so a step moves the bar by 5 percent. Boost divides by this
// value, so it must stay above zero.
constexpr int BOOST_COUNT = 20;

// --- nodes of the scene's layout ---
constexpr const char* UI_SCROLL_PANEL = "PanelScroll";
constexpr const char* UI_BG_PANEL = "StageBack";
constexpr const char* UI_LAND_PANEL = "Stage";
constexpr const char* UI_HERO_PANEL = "Yuusya";
// The running hero in its panel, for the hosts' probes.
constexpr const char* UI_HERO = "Hero";
constexpr const char* UI_MONSTER_PANEL = "Enemy";
constexpr const char* UI_COIN_PANEL = "Coin";
constexpr const char* UI_POPUP_PANEL = "PanelPopup";
constexpr const char* UI_HEADER_PANEL = "PanelHeader";
constexpr const char* UI_LIFE_PANEL = "PanelHert";
constexpr const char* UI_FOOTER_PANEL = "PanelFooter";
constexpr const char* UI_INFO_COIN_TEXT = "CoinNum";
constexpr const char* UI_INFO_SCORE_TEXT = "ScoreNum";
constexpr const char* UI_INFO_COMBO_TEXT = "ComboNum";
constexpr const char* UI_ATTACK_BUTTON = "ImageAttack";
constexpr const char* UI_JUMP_BUTTON = "ImageJump";
constexpr const char* UI_BOOST_BUTTON = "Boost";
constexpr const char* UI_PAUSE_BUTTON = "BtnPause";

// --- units ---
constexpr float GRAVITY = -4500.0f;
constexpr float UNIT_ANIMATION_SCALE = 1.35f;
constexpr const char* UI_UNIT_RUN_ANIMATION = "Run";
constexpr const char* UI_UNIT_JUMP_ANIMATION = "Jump";
constexpr const char* UI_UNIT_ATTACK_ANIMATION = "Attack";
constexpr const char* UI_UNIT_ATTACK2_ANIMATION = "Attack2";
constexpr const char* UI_UNIT_DAMAGE_ANIMATION = "Damage";
constexpr const char* UI_UNIT_DEAD_ANIMATION = "GameOver";

// --- hero ---
constexpr int HERO_JUMP_MAX = 2;
// Against GRAVITY this rises for about 0.44 seconds to a height of about 444 (2000 × 2000 / 9000).
constexpr float HERO_JUMP_SPEED = 2000.0f;
constexpr int HERO_FALL_ANIMATION_FRAME = 60;
constexpr float HERO_INVINCIBLE_SECOND = 1.0f;
// Both the length of a boost and the divisor of its bar, so it must not be zero; each second takes
// 10 percent off the bar.
constexpr int BOOST_SECOND = 10;
constexpr int BOOST_INVINCIBLE_SECOND = 3;
constexpr float BOOST_AUTO_JUMP_HEIGHT = 200.0f;
constexpr int SPEED_UP_SECOND = 10;
constexpr const char* UI_HERO_SPEED_UP_ANIMATION = "SpeedUp";
constexpr const char* UI_HERO_SPEED_DOWN_ANIMATION = "SpeedDown";

// --- monsters ---
constexpr float MONSTER_MOVE_SPEED_X = -100.0f;
constexpr float MONSTER_KNOCK_BACK_SPEED_X = 10000.0f;
constexpr float MONSTER_KNOCK_BACK_ACCEL_X = -9700.0f;

// --- terrain ---
constexpr float BLOCK_HEIGHT = 520.0f;
// Block draws 0 to 2 and adds 1, so each land folder needs stage01.png to stage03.png; a larger
// value needs more pictures.
constexpr int BLOCK_INDEX_NUM = 3;
constexpr float LAND_SPACE_MIN = 300.0f;
constexpr float LAND_SPACE_MAX = 600.0f;

// --- coins, items and read-outs ---
constexpr float COIN_JUMP_SPEED = 2000.0f;
// Must name a LoadingBar: Boost casts the node it finds, and with another type the gauge is not
// drawn.
constexpr const char* UI_BOOST_BAR = "BoostGauge";
constexpr const char* UI_BOOST_ANIMATION = "BoostAnimation";
constexpr const char* UI_DISTANCE_NUM_TEXT = "DistanceNum";
constexpr const char* UI_DISTANCE_BAR = "DistanceGauge";

// --- stage building ---
constexpr int MONSTER_NUM_PER_LAND_MIN = 1;
constexpr int MONSTER_NUM_PER_LAND_MAX = 4;
constexpr int MONSTER_NUM_ADD_PER_STAGE = 1;
constexpr int MONSTER_NUM_PER_LAND_MAX_LIMIT = 6;
constexpr float MONSTER_PLACE_OFFSET_LEFT = 500.0f;
constexpr float MONSTER_PLACE_OFFSET_RIGHT = 800.0f;
constexpr float MONSTER_BOSS_PLACE_0 = 400.0f;
constexpr float MONSTER_BOSS_PLACE_1 = 800.0f;
constexpr float COIN_MAX_PER_STAGE = 10.0f;
constexpr float COIN_PLACE_Y_MAX = 900.0f;
constexpr float ITEM_PLACE_Y = 900.0f;

}  // namespace Action
}  // namespace Scene
}  // namespace App
