#pragma once

namespace AssetGen {

class Package;

// Every picture of the package, drawn here.
class Pictures {
public:
    static void write(Package* package);
};

}  // namespace AssetGen
