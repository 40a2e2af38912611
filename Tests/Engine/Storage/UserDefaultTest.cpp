/*
 * Exercises the UserDefault store against real files: values and defaults, file rights, damaged
 * files and failed saves. The store is one shared instance that works in memory; flush() brings
 * changes to disk, and purge() drops the instance so that the next getInstance() loads the file
 * again. The fixture points the store at a folder of its own for each test, and reload() stands
 * for a restart of the game. Tests on damage write the file directly and then reload, while tests
 * on failed saves compare the file's bytes before and after.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "Engine/Platform/FileUtils.h"
#include "Engine/Storage/UserDefault.h"
#include "Support/LogCapture.h"
#include "Support/StoreFolder.h"

using Engine::UserDefault;
using TestSupport::StoreFolder;

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test saves anywhere but
        // in its own folder.
        ASSERT_FALSE(mFolder.path().empty());
        UserDefault::setDirectory(mFolder.path());
    }
    // The setting is shared by the whole process and would otherwise still name this test's folder
    // in the tests that follow.
    void TearDown() override { UserDefault::setDirectory(""); }

    // The store as the next start of the game sees it.
    UserDefault* reload() {
        // Purging does not flush, so pending changes are lost here. Callers go on with the
        // returned pointer, not with one taken earlier.
        UserDefault::purge();
        return UserDefault::getInstance();
    }
    std::string storePath() const { return mFolder.file(UserDefault::FILE_NAME); }

    StoreFolder mFolder;
};

TEST_F(UserDefaultTest, AbsentKeysGiveTheDefaults) {
    UserDefault* store = UserDefault::getInstance();
    EXPECT_TRUE(store->getBool("C", true));
    EXPECT_EQ(store->getInt("A", 7), 7);
    EXPECT_EQ(store->getString("B", "none"), "none");
    EXPECT_EQ(store->getDouble("x", 2.5), 2.5);
    EXPECT_FALSE(store->hasKey("A"));
    // Nothing to write: no file appears.
    EXPECT_TRUE(store->flush());
    EXPECT_TRUE(mFolder.names().empty());
}

TEST_F(UserDefaultTest, EveryKindSurvivesFlushAndReload) {
    // Bytes that are not UTF-8 (a name as a server sent it) come back as they were.
    const std::string text = std::string("駆出し \"quoted\" \\ \n\t") + '\0' + "end \xff\xfe\xed\xa0\x80";
    Engine::Data bytes;
    // Covers every byte value, zero included, so an encoding that stops at or alters a single byte
    // shows up.
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<uint8_t>(i));

    UserDefault* store = UserDefault::getInstance();
    store->setBool("bool", false);
    store->setInt("int", INT_MIN);
    store->setInt("A", 100);
    store->setFloat("float", 0.1f);
    // The sum is 0.30000000000000004 and not 0.3, so a file that kept too few digits would fail
    // the exact comparison below.
    store->setDouble("double", 0.1 + 0.2);
    store->setDouble("infinity", std::numeric_limits<double>::infinity());
    store->setString("string", text);
    store->setString("", "empty key");
    store->setString("キー", "");
    store->setData("data", bytes);
    ASSERT_TRUE(store->flush());

    store = reload();
    EXPECT_FALSE(store->getBool("bool", true));
    EXPECT_EQ(store->getInt("int", 0), INT_MIN);
    EXPECT_EQ(store->getInt("A", 0), 100);
    EXPECT_EQ(store->getFloat("float", 0.0f), 0.1f);
    EXPECT_EQ(store->getDouble("double", 0.0), 0.1 + 0.2);
    EXPECT_TRUE(std::isinf(store->getDouble("infinity", 0.0)));
    // Both sides are std::string, so the comparison includes the bytes after the embedded zero.
    EXPECT_EQ(store->getString("string", ""), text);
    EXPECT_EQ(store->getString("", ""), "empty key");
    EXPECT_TRUE(store->hasKey("キー"));
    // The default differs from the stored value, so a lost key could not pass for a kept one.
    EXPECT_EQ(store->getString("キー", "default"), "");
    EXPECT_EQ(store->getData("data", {}), bytes);
}

TEST_F(UserDefaultTest, ChangesNotFlushedAreNotOnDisk) {
    UserDefault* store = UserDefault::getInstance();
    store->setInt("A", 1);
    ASSERT_TRUE(store->flush());
    store->setInt("A", 2);
    store->setString("B", "late");
    // The reload discards both the new value of A and the new key B, as neither was flushed.
    store = reload();
    EXPECT_EQ(store->getInt("A", 0), 1);
    EXPECT_FALSE(store->hasKey("B"));
}

TEST_F(UserDefaultTest, RemovedKeyStaysRemoved) {
    UserDefault* store = UserDefault::getInstance();
    store->setString("B", "uuid");
    store->setInt("A", 100);
    ASSERT_TRUE(store->flush());
    store->removeKey("B");
    // A removal is a pending change like any other and reaches the file only through a flush.
    ASSERT_TRUE(store->flush());
    store = reload();
    EXPECT_FALSE(store->hasKey("B"));
    EXPECT_EQ(store->getString("B", "gone"), "gone");
    EXPECT_EQ(store->getInt("A", 0), 100);
}

TEST_F(UserDefaultTest, NumbersConvertButTextDoesNot) {
    UserDefault* store = UserDefault::getInstance();
    store->setBool("flag", true);
    store->setDouble("big", 1e300);
    store->setString("text", "12");
    store->setInt("number", 12);
    // Every default here differs from what a conversion would give, which shows which of the two
    // was returned. A flag reads as 1, but 1e300 does not fit an int and gives the default 5, and
    // so does the text "12", which is not parsed as a number.
    EXPECT_EQ(store->getInt("flag", 5), 1);
    EXPECT_EQ(store->getInt("big", 5), 5);
    EXPECT_EQ(store->getInt("text", 5), 5);
    EXPECT_EQ(store->getString("number", "x"), "x");
    EXPECT_EQ(store->getDouble("number", 0.0), 12.0);
    EXPECT_TRUE(store->getData("text", {}).empty());
    // Setting a key again replaces its kind as well as its value, so the text is gone and reading
    // it as a string gives the default.
    store->setInt("text", 3);
    EXPECT_EQ(store->getString("text", "replaced"), "replaced");
}

TEST_F(UserDefaultTest, FileIsReadableByItsOwnerOnly) {
    // A store file left with a wider mode is replaced by one of mode 0600.
    StoreFolder::write(storePath(), "{\"format\":1,\"values\":{}}");
    // Set explicitly because the mode of a newly made file depends on the process's umask.
    chmod(storePath().c_str(), 0644);
    UserDefault* store = reload();
    store->setString("B", "secret-uuid");
    ASSERT_TRUE(store->flush());
    struct stat st;
    ASSERT_EQ(stat(storePath().c_str(), &st), 0);
    // The mask leaves only the permission bits, as st_mode also carries the file type.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(UserDefaultTest, MissingSaveFolderIsCreated) {
    const std::string nested = mFolder.file("a/b/save");
    UserDefault::setDirectory(nested);
    UserDefault* store = UserDefault::getInstance();
    store->setInt("A", 100);
    ASSERT_TRUE(store->flush());
    // Folders the store makes are its owner's only, like the file.
    for (const char* folder : {"a", "a/b", "a/b/save"}) {
        struct stat st;
        ASSERT_EQ(stat(mFolder.file(folder).c_str(), &st), 0) << folder;
        // 077 selects the rights of group and others, all of which must be off; the owner's own
        // bits are not checked.
        EXPECT_EQ(st.st_mode & 077, 0u) << folder;
    }
    struct stat file;
    ASSERT_EQ(stat(UserDefault::getInstance()->getFilePath().c_str(), &file), 0);
    EXPECT_EQ(file.st_mode & 0777, 0600u);
    UserDefault::setDirectory(nested);
    EXPECT_EQ(UserDefault::getInstance()->getInt("A", 0), 100);
}

TEST_F(UserDefaultTest, WritablePathIsTheDefaultFolder) {
    Engine::FileUtils& files = Engine::FileUtils::getInstance();
    // FileUtils is shared by the process, so the old path is kept and put back at the end. The
    // check in between is an EXPECT, which lets the test go on to that line even when it fails.
    const std::string previous = files.getWritablePath();
    files.setWritablePath(mFolder.path());
    UserDefault::setDirectory("");
    EXPECT_EQ(UserDefault::getInstance()->getFilePath(), storePath());
    files.setWritablePath(previous);
}

TEST_F(UserDefaultTest, UnreadableFileIsSetAsideAndTheStoreStartsEmpty) {
    // The samples include JSON that is cut short, bytes that are not JSON, a format number other
    // than 1 and a root that is not an object.
    const char* broken[] = {"{\"format\":1,\"values\":{\"A\":{\"type\":\"int\",", "", "\x89PNG garbage",
                            "{\"format\":99,\"values\":{}}", "[1,2]"};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        // Each round starts from a fresh folder. A file kept from the round before would take the
        // number 1, and the name expected below would be wrong.
        StoreFolder::removeTree(mFolder.path());
        ASSERT_EQ(mkdir(mFolder.path().c_str(), 0700), 0);
        StoreFolder::write(storePath(), text);

        // Must exist before the reload, since the message is logged while the file is being
        // loaded.
        TestSupport::LogCapture log;
        UserDefault* store = reload();
        EXPECT_FALSE(store->hasKey("A"));
        EXPECT_TRUE(log.contains("could not be read")) << "no log line";
        const std::string aside = storePath() + ".unreadable-1";
        EXPECT_EQ(StoreFolder::read(aside), text);

        // Saving afterwards leaves the kept file alone.
        store->setInt("A", 100);
        ASSERT_TRUE(store->flush());
        EXPECT_EQ(StoreFolder::read(aside), text);
        EXPECT_EQ(reload()->getInt("A", 0), 100);
    }
}

TEST_F(UserDefaultTest, SecondUnreadableFileDoesNotReplaceTheFirstKept) {
    TestSupport::LogCapture log;
    StoreFolder::write(storePath(), "first broken");
    reload();
    // The first broken file has been moved away by now, so this makes a new one at the same path.
    // The next reload must find number 1 taken and use 2.
    StoreFolder::write(storePath(), "second broken");
    reload();
    EXPECT_EQ(StoreFolder::read(storePath() + ".unreadable-1"), "first broken");
    EXPECT_EQ(StoreFolder::read(storePath() + ".unreadable-2"), "second broken");
}

TEST_F(UserDefaultTest, StoreFileThatIsAFolderIsSetAside) {
    // A plain file cannot be renamed over a folder, so the flush below can succeed only if the
    // folder was moved out of the way first.
    ASSERT_EQ(mkdir(storePath().c_str(), 0700), 0);
    TestSupport::LogCapture log;
    UserDefault* store = reload();
    EXPECT_TRUE(log.contains("could not be read"));
    store->setInt("A", 1);
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(reload()->getInt("A", 0), 1);
}

TEST_F(UserDefaultTest, MalformedEntryIsSkippedAndTheRestKept) {
    StoreFolder::write(
        storePath(),
        "{\"format\":1,\"values\":{\"A\":{\"type\":\"int\",\"value\":100},"
        "\"B\":{\"type\":\"int\",\"value\":\"text\"},\"C\":{\"type\":\"data\",\"value\":\"0g\"}}}");
    TestSupport::LogCapture log;
    UserDefault* store = reload();
    EXPECT_EQ(store->getInt("A", 0), 100);
    // B claims to be an int but holds text, and C's data value cannot be decoded. Both count as
    // absent, while A from the same file is kept.
    EXPECT_FALSE(store->hasKey("B"));
    EXPECT_FALSE(store->hasKey("C"));
    EXPECT_TRUE(log.contains("entry \"B\" is malformed"));
}

TEST_F(UserDefaultTest, RealNumbersAreReadExactlyAndADamagedLongOneReadsAsItsValue) {
    // A run of zeros past what a double holds once took the JSON library's
    // exact reading into undefined behaviour.
    StoreFolder::write(storePath(),
                       "{\"format\":1,\"values\":{"
                       "\"zeros\":{\"type\":\"double\",\"value\":-0.000000000000000000000000000000000000000},"
                       "\"sum\":{\"type\":\"double\",\"value\":0.30000000000000004},"
                       "\"small\":{\"type\":\"double\",\"value\":4.9406564584124654e-324},"
                       "\"nan\":{\"type\":\"float\",\"value\":NaN}}}");
    UserDefault* store = reload();
    // Minus zero equals zero in a comparison, so the sign is not checked here.
    EXPECT_EQ(store->getDouble("zeros", 1.0), 0.0);
    EXPECT_EQ(store->getDouble("sum", 0.0), 0.1 + 0.2);
    // The smallest positive double: any loss while reading would turn it into zero or another
    // value.
    EXPECT_EQ(store->getDouble("small", 0.0), std::numeric_limits<double>::denorm_min());
    // Bare NaN is not standard JSON, yet the loader must accept it; the value is stored as a float
    // and read here as a double.
    EXPECT_TRUE(std::isnan(store->getDouble("nan", 0.0)));
}

TEST_F(UserDefaultTest, DeeplyNestedFileNeitherCrashesNorLosesTheRest) {
    // Enough levels to exhaust the stack of a parser that calls itself once for each bracket.
    const std::string deep(200000, '[');
    TestSupport::LogCapture log;
    // Deep inside one entry: that entry is skipped, the others read.
    StoreFolder::write(storePath(),
                       "{\"format\":1,\"values\":{\"A\":{\"type\":\"int\",\"value\":100},"
                       "\"B\":{\"type\":\"int\",\"value\":" +
                           deep + std::string(deep.size(), ']') + "}}}");
    // The brackets are balanced here, so the file as a whole is well formed and only B is dropped.
    UserDefault* store = reload();
    EXPECT_EQ(store->getInt("A", 0), 100);
    EXPECT_FALSE(store->hasKey("B"));
    // Deep and never closed: the whole file is set aside.
    StoreFolder::write(storePath(), deep);
    store = reload();
    EXPECT_FALSE(store->hasKey("A"));
    // The number is 1 because the first file, with one bad entry, was loaded and not set aside.
    EXPECT_EQ(StoreFolder::read(storePath() + ".unreadable-1"), deep);
}

TEST_F(UserDefaultTest, FailedFlushKeepsTheOldFileAndRetries) {
    UserDefault* store = UserDefault::getInstance();
    store->setString("E", "old record");
    ASSERT_TRUE(store->flush());
    const std::string before = StoreFolder::read(storePath());

    // Something in the way of the new file: works as root as well.
    ASSERT_EQ(mkdir(store->getTempFilePath().c_str(), 0700), 0);
    store->setString("E", "new record");
    {
        TestSupport::LogCapture log;
        EXPECT_FALSE(store->flush());
        EXPECT_TRUE(log.contains("flush of " + storePath() + " failed, the old file is kept"));
    }
    EXPECT_EQ(StoreFolder::read(storePath()), before);

    // The change is still pending: once the way is clear the next flush writes it.
    ASSERT_EQ(rmdir(store->getTempFilePath().c_str()), 0);
    EXPECT_TRUE(store->flush());
    // flush() also returns true when nothing is pending, so it is this reload that proves the new
    // record reached the disk.
    EXPECT_EQ(reload()->getString("E", ""), "new record");
}

TEST_F(UserDefaultTest, FlushThatRunsOutOfSpaceKeepsTheOldFile) {
    UserDefault* store = UserDefault::getInstance();
    store->setString("E", "old record");
    store->setInt("A", 100);
    ASSERT_TRUE(store->flush());
    const std::string before = StoreFolder::read(storePath());
    // Drops the parent's instance before the fork, so that the child loads its own from the file
    // and the parent holds no state to confuse with it.
    UserDefault::purge();

    // A file-size limit makes the write stop part-way, like a full disk;
    // it is set in a child so that it holds for nobody else.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal would kill the child at the limit. When it is ignored, the write
        // fails with an error instead, which is what flush() has to handle.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        Engine::Log::setSink([](Engine::Log::Priority, const std::string&, const std::string&) {});
        UserDefault* childStore = UserDefault::getInstance();
        // Far above the limit of 4096 bytes, so the file can be written only in part.
        childStore->setString("E", std::string(100000, 'x'));
        // The code is turned round: 0 means that the flush failed as expected. _exit leaves at
        // once, so the child neither runs the rest of the tests nor the cleanup that belongs to
        // the parent.
        _exit(childStore->flush() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit status has a meaning only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the flush reported success";

    EXPECT_EQ(StoreFolder::read(storePath()), before);
    EXPECT_FALSE(access((storePath() + ".tmp").c_str(), F_OK) == 0) << "partial file left behind";
    store = reload();
    EXPECT_EQ(store->getString("E", ""), "old record");
    EXPECT_EQ(store->getInt("A", 0), 100);
}

TEST_F(UserDefaultTest, FlushIntoAFolderWithoutWriteRightKeepsTheOldFile) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "folder rights do not stop root";
    }
    UserDefault* store = UserDefault::getInstance();
    store->setInt("A", 1);
    ASSERT_TRUE(store->flush());
    // Mode 0500 still lets the owner list and enter the folder but not create or rename files in
    // it.
    ASSERT_EQ(chmod(mFolder.path().c_str(), 0500), 0);
    store->setInt("A", 2);
    {
        TestSupport::LogCapture log;
        EXPECT_FALSE(store->flush());
        EXPECT_TRUE(log.contains("the old file is kept"));
    }
    // Gives the right to write back before the fixture has to clear the folder away. The failed
    // change lived in memory alone, so the reload finds 1.
    chmod(mFolder.path().c_str(), 0700);
    EXPECT_EQ(reload()->getInt("A", 0), 1);
}
