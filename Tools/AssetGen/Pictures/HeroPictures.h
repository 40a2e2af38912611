#pragma once

namespace AssetGen {

class Package;

// The nine heroes (every pose, attack effect and boost aura) and the princess.
class HeroPictures {
public:
    static void write(Package* package);
    // The web app's icons: the first hero running over a sky, square and,
    // for launchers that cut their own shape, a maskable one with the hero
    // inside the middle circle every mask keeps.
    static void writeAppIcons(Package* package);
};

}  // namespace AssetGen
