#pragma once

#include <gtest/gtest.h>

#include "Engine/Storage/UserDefault.h"
#include "Support/StoreFolder.h"

namespace TestSupport {

// Points the key-value store at a fresh, empty save folder for one test.
class SaveFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(mFolder.path().empty());
        Engine::UserDefault::setDirectory(mFolder.path());
    }
    void TearDown() override { Engine::UserDefault::setDirectory(""); }

    // The store as the next start of the game reads it from disk.
    Engine::UserDefault* restart() {
        Engine::UserDefault::purge();
        return Engine::UserDefault::getInstance();
    }

    StoreFolder mFolder;
};

}  // namespace TestSupport
