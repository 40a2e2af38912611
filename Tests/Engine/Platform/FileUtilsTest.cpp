#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Engine/Platform/FileUtils.h"
#include "Support/LogCapture.h"
#include "Support/TempDir.h"

using namespace Engine;

// Files that still arrive (a web page's package): a name not found yet is
// looked for again after each wait, until the wait says nothing more comes.
class FileArrivalTest : public ::testing::Test {
protected:
    void SetUp() override {
        mRoot = files().getResourceRoot();
        mPaths = files().getSearchPaths();
        files().setResourceRoot(mFolder.path());
        files().setSearchPaths({"Ui/"});
    }
    void TearDown() override {
        files().setArrivalWait(nullptr);
        files().setResourceRoot(mRoot);
        files().setSearchPaths(mPaths);
    }
    static FileUtils& files() { return FileUtils::getInstance(); }
    void write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(mFolder.file(name)).parent_path());
        std::ofstream(mFolder.file(name)) << text;
    }

    TestSupport::TempDir mFolder;
    TestSupport::LogCapture mLog;
    std::string mRoot;
    std::vector<std::string> mPaths;
};

TEST_F(FileArrivalTest, AFileStillArrivingIsWaitedFor) {
    int waits = 0;
    files().setArrivalWait([&](const std::string&) {
        // The file lands on the third wait, in a search path.
        if (++waits == 3) write("Ui/logo.png", "drawn");
        return true;
    });
    EXPECT_EQ(files().getStringFromFile("logo.png"), "drawn");
    EXPECT_EQ(waits, 3);
}

TEST_F(FileArrivalTest, AFileThatNeverComesIsMissingOnceAllArrived) {
    int waits = 0;
    files().setArrivalWait([&](const std::string&) { return ++waits < 4; });
    EXPECT_FALSE(files().isFileExist("missing.png"));
    EXPECT_EQ(waits, 4);
}

TEST_F(FileArrivalTest, AFileAlreadyThereDoesNotWait) {
    write("Ui/title.png", "here");
    int waits = 0;
    files().setArrivalWait([&](const std::string&) { return ++waits < 100; });
    EXPECT_EQ(files().getStringFromFile("title.png"), "here");
    EXPECT_EQ(waits, 0);
}
