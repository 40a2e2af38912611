#pragma once

namespace AssetGen {

class Package;

// Layouts of the run: play screen, overlays, heroes, monsters and effects.
class GameplayLayouts {
public:
    static void write(Package* package);
};

}  // namespace AssetGen
