// brindlemoor-assetgen OUTPUT_DIR: writes the game package (layouts, pictures,
// sounds) below OUTPUT_DIR.
#include <cstdio>

#include "AssetGen/Package/Package.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    return AssetGen::writeGamePackage(argv[1]) ? 0 : 1;
}
