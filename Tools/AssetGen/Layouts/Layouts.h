#pragma once

namespace AssetGen {

class Package;

// Every layout document of the package.
class Layouts {
public:
    static void write(Package* package);
};

}  // namespace AssetGen
