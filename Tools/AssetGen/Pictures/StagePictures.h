#pragma once

namespace AssetGen {

class Package;

// The land blocks and the background pictures of both map kinds.
class StagePictures {
public:
    static void write(Package* package);
};

}  // namespace AssetGen
