#pragma once

namespace AssetGen {

class Package;

// The nine monsters in every pose.
class MonsterPictures {
public:
    static void write(Package* package);
};

}  // namespace AssetGen
