#pragma once

// Longest player name the name field accepts.
inline constexpr int USER_NAME_LENGTH_MAX = 8;

namespace App {
namespace Scene {
namespace Login {

// Nodes of the name-entry panel.
inline constexpr const char* UI_NAME_TEXT_FIELD = "TextField";
inline constexpr const char* UI_OK_BUTTON = "BtnOk";

// Nodes of the confirmation panel.
inline constexpr const char* CHECK_UI_NAME_TEXT = "Name";
inline constexpr const char* CHECK_UI_OK_BUTTON = "BtnOk";
inline constexpr const char* CHECK_UI_CANCEL_BUTTON = "BtnCancel";

}  // namespace Login
}  // namespace Scene
}  // namespace App
