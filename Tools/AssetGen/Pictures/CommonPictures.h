#pragma once

namespace AssetGen {

class Package;

// Icons, buttons, panels, gauges and the other screen pictures.
class CommonPictures {
public:
    static void write(Package* package);
};

}  // namespace AssetGen
