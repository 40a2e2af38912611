#pragma once

namespace AssetGen {

class Package;

// The nine heroes (every pose, attack effect and boost aura) and the princess.
class HeroPictures {
public:
    static void write(Package* package);
};

}  // namespace AssetGen
