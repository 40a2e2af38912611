#pragma once

namespace AssetGen {

class Package;

// Layouts of the characters of a run: hero bodies with their walk, attack,
// boost and speed overlays, and the monsters.
class GameplayCharacterLayouts {
public:
    // Needs the hero and monster pictures written first: the layouts are sized from them.
    static void write(Package* package);
};

}  // namespace AssetGen
