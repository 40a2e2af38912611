#pragma once

// Names the root scene looks up in its layout; the asset generator writes the
// layout with the same constants. Kept free of includes for that reason.

namespace App {
namespace Scene {
namespace Main {

// Nodes and animations of the root layout.
inline constexpr const char* UI_SCENE_PANEL = "Panel";
inline constexpr const char* UI_SPINNER_PANEL = "Spinner";
inline constexpr const char* UI_POPUP_PANEL = "ErrorPopUp";
inline constexpr const char* UI_POPUP_LABEL_PANEL = "Back";
inline constexpr const char* UI_POPUP_LABEL_CONNECT_ERROR = "LabelError";
inline constexpr const char* UI_POPUP_LABEL_NG_WORD = "LabelWarning";
inline constexpr const char* UI_POPUP_LABEL_NAME_ALREADY_REGISTED = "LabelOverlap";
inline constexpr const char* UI_POPUP_LABEL_SAVE_ERROR = "LabelStorage";
inline constexpr const char* UI_POPUP_BUTTON = "BtnOk";
inline constexpr const char* UI_SPINNER_ANIMATION = "Move";
inline constexpr const char* UI_LOADING_ANIMATION = "Stop";

}  // namespace Main
}  // namespace Scene
}  // namespace App
