#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>

#include "Engine/Storage/UserDefault.h"
#include "Support/LogCapture.h"
#include "Support/StoreFolder.h"

using Engine::UserDefault;
using TestSupport::StoreFolder;

namespace {

const int KEY_COUNT = 24;
// Sent once the child has loaded the store, so that the random pause counts
// from the first save and not from the start of a slow process.
const int64_t READY = -1;

std::string keyOf(int k) { return "key" + std::to_string(k); }

// Large enough that a flush takes a while to write, so kills land inside it.
std::string valueOf(int64_t generation, int k) {
    return std::to_string(generation) + ":" + std::to_string(k) + ":" +
           std::string(2000, static_cast<char>('a' + k % 26));
}

// Saves generation after generation until killed, reporting each
// generation that flush said was written.
[[noreturn]] void saveForever(int reportFd, int64_t generation) {
    Engine::Log::setSink([](Engine::Log::Priority, const std::string&, const std::string&) {});
    UserDefault* store = UserDefault::getInstance();
    if (write(reportFd, &READY, sizeof(READY)) != sizeof(READY)) {
        _exit(2);
    }
    for (;;) {
        ++generation;
        for (int k = 0; k < KEY_COUNT; ++k) {
            store->setString(keyOf(k).c_str(), valueOf(generation, k));
        }
        store->setDouble("generation", static_cast<double>(generation));
        if (store->flush()) {
            if (write(reportFd, &generation, sizeof(generation)) != sizeof(generation)) {
                _exit(2);
            }
        }
    }
}

}  // namespace

TEST(UserDefaultCrashTest, KilledWhileSavingLeavesTheOldOrTheNewValueOfEveryKey) {
    StoreFolder folder;
    ASSERT_FALSE(folder.path().empty());
    UserDefault::setDirectory(folder.path());

    const unsigned int seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pause(0, 12000);

    int64_t committed = 0;
    int kills = 0;
    int killsDuringWrite = 0;
    const auto start = std::chrono::steady_clock::now();
    while (kills < 200 && std::chrono::steady_clock::now() - start < std::chrono::seconds(4)) {
        UserDefault::purge();
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            saveForever(pipeFds[1], committed);
        }
        close(pipeFds[1]);
        int64_t ready = 0;
        ASSERT_EQ(read(pipeFds[0], &ready, sizeof(ready)), static_cast<ssize_t>(sizeof(ready)));
        ASSERT_EQ(ready, READY);
        usleep(static_cast<useconds_t>(pause(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself";
        ++kills;

        int64_t reported = 0;
        while (read(pipeFds[0], &reported, sizeof(reported)) == sizeof(reported)) {
            committed = reported;
        }
        close(pipeFds[0]);
        if (access((folder.path() + "/" + UserDefault::FILE_NAME + ".tmp").c_str(), F_OK) == 0) {
            ++killsDuringWrite;
        }

        TestSupport::LogCapture log;
        UserDefault::purge();
        UserDefault* store = UserDefault::getInstance();
        ASSERT_FALSE(log.contains("could not be read")) << "torn store file after kill " << kills;
        const int64_t loaded = static_cast<int64_t>(store->getDouble("generation", -1.0));
        if (committed == 0 && loaded == -1) {
            continue;  // killed before the first save finished
        }
        // The last reported save, or the one killed between its rename and
        // its report.
        ASSERT_TRUE(loaded == committed || loaded == committed + 1)
            << "loaded generation " << loaded << ", last reported " << committed;
        for (int k = 0; k < KEY_COUNT; ++k) {
            ASSERT_EQ(store->getString(keyOf(k).c_str(), "<absent>"), valueOf(loaded, k)) << keyOf(k);
        }
        committed = loaded;
    }
    std::printf("[          ] %d kills, %d during a write, %lld saves\n", kills, killsDuringWrite,
                static_cast<long long>(committed));
    EXPECT_GT(committed, 0) << "no save ever finished";
    // Otherwise the test proved nothing about a flush cut short.
    EXPECT_GT(killsDuringWrite, 0) << "no kill landed inside a flush";
    for (const std::string& name : folder.names()) {
        EXPECT_EQ(name.find(".unreadable"), std::string::npos) << name;
    }
    UserDefault::setDirectory("");
}
