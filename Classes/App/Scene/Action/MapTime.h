#pragma once

namespace App {
namespace Scene {
namespace Action {

// Time of day of a stage; picks the background's pictures.
enum MapTime { MORNING = 0, EVENING = 1, NIGHT = 2 };

}  // namespace Action
}  // namespace Scene
}  // namespace App
