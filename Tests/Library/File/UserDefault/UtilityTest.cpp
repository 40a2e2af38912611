/*
 * Stores one value of each type, removes a key, flushes and restarts, then reads back what was
 * kept. Each read after the restart passes a default that differs from the stored value, so a lost
 * key fails the test instead of hiding behind its default.
 */
#include <gtest/gtest.h>

#include "Library/File/UserDefault/Utility.h"
#include "Support/SaveFolderTest.h"

using Library::File::UserDefault::Utility;

class UserDefaultUtilityTest : public TestSupport::SaveFolderTest {};

TEST_F(UserDefaultUtilityTest, ValuesReachTheEngineStoreAndSurviveAFlush) {
    EXPECT_EQ(Utility::getString("B", "none"), "none");
    Utility::setBool("C", false);
    Utility::setInt("A", 100);
    Utility::setFloat("f", 1.5f);
    Utility::setDouble("d", -2.25);
    Utility::setString("B", "uuid");
    Utility::setData("bytes", {0, 255, 7});
    // Stored before it is removed, so the default returned after the restart proves the removal.
    Utility::setString("gone", "x");
    Utility::removeKey("gone");
    Utility::flush();

    restart();
    EXPECT_FALSE(Utility::getBool("C", true));
    EXPECT_EQ(Utility::getInt("A", 0), 100);
    EXPECT_EQ(Utility::getFloat("f", 0.0f), 1.5f);
    EXPECT_EQ(Utility::getDouble("d", 0.0), -2.25);
    EXPECT_EQ(Utility::getString("B", ""), "uuid");
    EXPECT_EQ(Utility::getData("bytes", {}), (Engine::Data{0, 255, 7}));
    EXPECT_EQ(Utility::getString("gone", "absent"), "absent");
}
