#pragma once

namespace App {
namespace Scene {
namespace Action {

// Which picture set a stage is drawn with.
enum MapKind { FOREST = 0, WILD_LAND = 1 };

}  // namespace Action
}  // namespace Scene
}  // namespace App
