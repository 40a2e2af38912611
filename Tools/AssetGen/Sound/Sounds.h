#pragma once

namespace AssetGen {

class Package;

// The two pieces of music and the sound effects, synthesized.
class Sounds {
public:
    static void write(Package* package);
};

}  // namespace AssetGen
