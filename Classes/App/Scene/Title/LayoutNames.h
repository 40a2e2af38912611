#pragma once

// Names the title screen looks up in its layout; the asset generator writes
// them with the same constants, so this header includes nothing.

namespace App {
namespace Scene {
namespace Title {

// The title layout's panel that takes the touch.
inline constexpr const char* UI_BG_PANEL = "Animation";

}  // namespace Title
}  // namespace Scene
}  // namespace App
