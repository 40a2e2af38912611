// The save store's file reader: any file is read or set aside without
// fault, and a store read from it writes a file that reads back the same.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "Engine/Storage/UserDefault.h"
#include "Fuzz/FuzzInput.h"
#include "Fuzz/Quiet.h"
#include "Fuzz/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool isQuiet = Fuzz::silenceLog();
    (void)isQuiet;
    static Fuzz::ScratchFolder folder;
    folder.empty();
    const std::string file = folder.path() + "/" + Engine::UserDefault::FILE_NAME;
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const char* keys[] = {"A", "B", "E", "G", "I", ""};
    std::vector<std::string> texts;
    {
        Engine::UserDefault store(folder.path());
        for (const char* key : keys) {
            texts.push_back(store.getString(key));
            store.getInt(key);
            store.getBool(key);
            store.getDouble(key);
            store.getData(key);
        }
        store.setInt("fuzz", 1);
        if (!store.flush()) std::abort();
    }
    Engine::UserDefault again(folder.path());
    for (size_t i = 0; i < texts.size(); ++i) {
        if (again.getString(keys[i]) != texts[i]) std::abort();
    }
    if (again.getInt("fuzz", 0) != 1) std::abort();
    return 0;
}
