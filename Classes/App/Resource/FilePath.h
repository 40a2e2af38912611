/*
 * Gathers the package paths as compile-time constants, so that a moved or renamed file is changed
 * in one place. Whole paths can be used as they are; names ending in _0 and _1 are the front and
 * back of one path, with a piece to go between them. The constants are plain character pointers,
 * so two of them cannot be added with +: one side must first become a std::string. A wrong path
 * still compiles and shows up only when the file is loaded.
 */
#pragma once

// Paths of the layouts, pictures and sounds of the game package, relative to
// the package root. Pieces ending in '/' or beginning with '/' are joined with
// a folder name ("01" ... "09") by the catalogue factories.
namespace App {
namespace Resource {
namespace FilePath {

// Layouts of the screens and overlays.
constexpr const char* UI_MAIN_SCENE = "Ui/Layer/Frame.csb";
constexpr const char* UI_LOGO_SCENE = "Ui/Layer/Orvane.csb";
constexpr const char* UI_TITLE_SCENE = "Ui/Layer/Title.csb";
constexpr const char* UI_LOGIN_INPUT_NAME = "Ui/Layer/First.csb";
constexpr const char* UI_LOGIN_CHECK_NAME = "Ui/Layer/NameCheck.csb";
constexpr const char* UI_SELECT_SCENE = "Ui/Layer/Select.csb";
constexpr const char* UI_SELECT_BUY_POPUP = "Ui/Layer/BuyCheck.csb";
constexpr const char* UI_SELECT_REVIEW_POPUP = "Ui/Layer/Review.csb";
constexpr const char* UI_OPTION_SCENE = "Ui/Layer/Option.csb";
constexpr const char* UI_ACTION_SCENE = "Ui/Layer/GamePlay/Main.csb";
constexpr const char* UI_ACTION_TUTORIAL = "Ui/Layer/GamePlay/HowTo.csb";
constexpr const char* UI_ACTION_PAUSE = "Ui/Layer/GamePlay/Pause.csb";
constexpr const char* UI_ACTION_GAME_OVER = "Ui/Layer/GamePlay/GameOver.csb";
constexpr const char* UI_RESULT_SCENE = "Ui/Layer/GamePlay/Result.csb";
constexpr const char* UI_RESULT_BEST_SCORE_POPUP = "Ui/Layer/GamePlay/BestScore.csb";
// Ranking and Status each have a Main layout and a List layout in a folder of their own, so the
// file names repeat and only the folder tells them apart.
constexpr const char* UI_RANKING_SCENE = "Ui/Layer/Ranking/Main.csb";
constexpr const char* UI_RANKING_SCORE = "Ui/Layer/Ranking/List.csb";
constexpr const char* UI_STATUS_SCENE = "Ui/Layer/Status/Main.csb";
constexpr const char* UI_STATUS_SCORE = "Ui/Layer/Status/List.csb";

// Character animations.
constexpr const char* UI_PRINCESS_ANIMATION = "Ui/Layer/Animation/Princess.csb";
// This is a whole path, not a front piece. Its spelling differs from "/Effect.csb" below, and each
// has to match the file in the package.
constexpr const char* UI_HERO_SPEED_ANIMATION = "Ui/Layer/Animation/Efect.csb";
// With "03" between the pieces this gives "Ui/Layer/Animation/Yuusya/03/Basic.csb". The four hero
// pairs share this front and differ in the back, so a hero's folder needs all four files.
constexpr const char* UI_HERO_ANIMATION_0 = "Ui/Layer/Animation/Yuusya/";
constexpr const char* UI_HERO_ANIMATION_1 = "/Basic.csb";
constexpr const char* UI_HERO_WALK_ANIMATION_0 = "Ui/Layer/Animation/Yuusya/";
constexpr const char* UI_HERO_WALK_ANIMATION_1 = "/Run.csb";
constexpr const char* UI_HERO_EFFECT_ANIMATION_0 = "Ui/Layer/Animation/Yuusya/";
constexpr const char* UI_HERO_EFFECT_ANIMATION_1 = "/Effect.csb";
constexpr const char* UI_HERO_BOOST_ANIMATION_0 = "Ui/Layer/Animation/Yuusya/";
constexpr const char* UI_HERO_BOOST_ANIMATION_1 = "/Boost.csb";
constexpr const char* UI_MONSTER_ANIMATION_0 = "Ui/Layer/Animation/Enemy/";
// There is no slash here, so the piece in between names the file and not a folder: "01" gives
// "Ui/Layer/Animation/Enemy/01.csb".
constexpr const char* UI_MONSTER_ANIMATION_1 = ".csb";

// Pictures.
constexpr const char* HERO_ICON_0 = "Ui/Image/animation/yuusya/";
constexpr const char* HERO_ICON_1 = "/run_a.png";
constexpr const char* COIN_ICON = "Ui/Image/common/ico_coin.png";
constexpr const char* SPEED_UP_ICON = "Ui/Image/common/item_up.png";
constexpr const char* SPEED_DOWN_ICON = "Ui/Image/common/item_down.png";
// Both BG paths are the "stage_back/" folder inside the matching LAND folder below, so moving a
// stage's folder means changing both constants.
constexpr const char* BG_FOREST = "Ui/Image/gameplay/stage/forest/stage_back/";
constexpr const char* BG_WILD_LAND = "Ui/Image/gameplay/stage/wild_land/stage_back/";
// The closing slash marks a front piece: the rest of the path has to be added before a file can be
// loaded.
constexpr const char* LAND_FOREST = "Ui/Image/gameplay/stage/forest/";
constexpr const char* LAND_WILD_LAND = "Ui/Image/gameplay/stage/wild_land/";

// Sounds.
constexpr const char* SOUND_BGM_TITLE = "Sounds/ogg/bgm_main.ogg";
constexpr const char* SOUND_BGM_ACTION = "Sounds/ogg/bgm_play.ogg";
constexpr const char* SOUND_SE_ATTACK = "Sounds/ogg/se_attack.ogg";
constexpr const char* SOUND_SE_BOOST = "Sounds/ogg/se_boost.ogg";
constexpr const char* SOUND_SE_SPEED_UP = "Sounds/ogg/se_speedup.ogg";
constexpr const char* SOUND_SE_SPEED_DOWN = "Sounds/ogg/se_speeddown.ogg";
constexpr const char* SOUND_SE_COIN = "Sounds/ogg/se_coin.ogg";
constexpr const char* SOUND_SE_DAMAGE = "Sounds/ogg/se_damage.ogg";
constexpr const char* SOUND_SE_JUMP = "Sounds/ogg/se_jump.ogg";
constexpr const char* SOUND_SE_LAND = "Sounds/ogg/se_land.ogg";
constexpr const char* SOUND_SE_SCENE = "Sounds/ogg/se_scene.ogg";

}  // namespace FilePath
}  // namespace Resource
}  // namespace App
