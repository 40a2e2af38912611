#pragma once

// Names the option screen looks up in its layout; the asset generator writes
// them with the same constants, so this header includes nothing.

namespace App {
namespace Scene {
namespace Option {

// Buttons of the option layout. Each switch is a pair: the "on" button is
// shown while the setting is on, the "off" button while it is off.
inline constexpr const char* UI_BGM_ON_BUTTON = "MusicOn";
inline constexpr const char* UI_BGM_OFF_BUTTON = "MusicOff";
inline constexpr const char* UI_SE_ON_BUTTON = "SoundOn";
inline constexpr const char* UI_SE_OFF_BUTTON = "SoundOff";
inline constexpr const char* UI_FEATURED_BUTTON = "Featured";
inline constexpr const char* UI_DEVELOPER_BUTTON = "OrvaneApp";
inline constexpr const char* UI_BACK_BUTTON = "BtnBack";

}  // namespace Option
}  // namespace Scene
}  // namespace App
