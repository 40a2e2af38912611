#pragma once

namespace AssetGen {

class Package;

// Layouts of the root frame, logo, title and the menu screens.
class MenuLayouts {
public:
    static void write(Package* package);
};

}  // namespace AssetGen
