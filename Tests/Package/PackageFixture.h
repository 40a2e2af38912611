#pragma once

#include <filesystem>
#include <optional>

#include "Engine/Platform/FileUtils.h"
#include "Support/EngineFixture.h"
#include "Support/FileUtilsGuard.h"

namespace PackageTest {

// The package the build wrote, as the game reads it.
inline const std::filesystem::path PACKAGE = std::filesystem::path(BRINDLEMOOR_BINARY_DIR) / "Resources";

// A running engine whose files come from the built package.
class PackageFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        mFiles.emplace();
        Engine::FileUtils::getInstance().setResourceRoot(PACKAGE.string());
    }
    void TearDown() override {
        mFiles.reset();
        EngineFixture::TearDown();
    }

    std::optional<TestSupport::FileUtilsGuard> mFiles;
};

}  // namespace PackageTest
