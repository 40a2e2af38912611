#pragma once

#include <string>

#include "Engine/Platform/AdKit.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Platform/HostBridge.h"
#include "Engine/Storage/UserDefault.h"
#include "Support/FileUtilsGuard.h"

namespace TestSupport {

// A test's own engine singletons while it lives: the files under its
// resource folder, the save data in its folder (nothing loaded yet), no host
// methods and no ads. When it goes, the save data is dropped and unpointed,
// host methods and ads are cleared again and the file system is put back.
class EngineSingletonsGuard {
public:
    EngineSingletonsGuard(const std::string& resourceRoot, const std::string& saveFolder) {
        Engine::FileUtils& files = Engine::FileUtils::getInstance();
        files.setResourceRoot(resourceRoot);
        files.setWritablePath(saveFolder);
        Engine::UserDefault::setDirectory(saveFolder);
        Engine::UserDefault::purge();
        Engine::HostBridge::getInstance().clear();
        Engine::AdKit::getInstance().clear();
    }
    ~EngineSingletonsGuard() {
        Engine::HostBridge::getInstance().clear();
        Engine::AdKit::getInstance().clear();
        Engine::UserDefault::purge();
        Engine::UserDefault::setDirectory("");
    }

    EngineSingletonsGuard(const EngineSingletonsGuard&) = delete;
    EngineSingletonsGuard& operator=(const EngineSingletonsGuard&) = delete;

private:
    // Saved first and restored last.
    FileUtilsGuard mFiles;
};

}  // namespace TestSupport
