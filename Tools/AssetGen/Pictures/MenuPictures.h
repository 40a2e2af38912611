#pragma once

namespace AssetGen {

class Package;

// Pictures only the menu screens use: the menu backdrop and the tile shadow.
class MenuPictures {
public:
    static void write(Package* package);
};

}  // namespace AssetGen
