// Writes from many threads at once share commits: each lands or fails on
// its own, and what was answered is in the file when it is opened again.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Server/Storage/Sqlite/SqliteStore.h"
#include "Support/TempDir.h"

namespace ServerTest {

using Server::Storage::SqliteStore;
using Server::Storage::Status;

TEST(StoreWriteTest, ConcurrentWritesLandEachOnItsOwn) {
    TestSupport::TempDir folder("brindlemoor-store-test");
    ASSERT_FALSE(folder.path().empty());
    std::string path = folder.file("store.db");
    const int threads = 16;
    const int rounds = 50;
    std::vector<std::vector<Status>> duplicates(threads);
    Server::Storage::Account account;
    {
        SqliteStore store;
        std::string error;
        ASSERT_TRUE(store.open(path, error)) << error;
        ASSERT_EQ(store.createAccount("p", 100000001, "digest", account), Status::OK);
        ASSERT_EQ(store.createSession("taken", account.id, 1000), Status::OK);
        std::vector<std::thread> writers;
        for (int t = 0; t < threads; ++t) {
            writers.emplace_back([&store, &duplicates, &account, t] {
                for (int i = 1; i <= rounds; ++i) {
                    store.setCounter(100 + t, 1, i);
                    // Each read-and-add sees the one before, in or out of its batch.
                    int64_t balance = 0;
                    store.changePoints(account.id, 1, 1000000, "r", i, balance);
                    // A failing write between the others of its batch.
                    duplicates[t].push_back(store.createSession("taken", 2, 2000));
                    store.setMessage(100 + t, 1, "m" + std::to_string(i));
                }
            });
        }
        for (std::thread& writer : writers) {
            writer.join();
        }
        for (const auto& statuses : duplicates) {
            for (Status status : statuses) {
                EXPECT_EQ(status, Status::FAILED);
            }
        }
    }
    SqliteStore reopened;
    std::string error;
    ASSERT_TRUE(reopened.open(path, error)) << error;
    for (int t = 0; t < threads; ++t) {
        int64_t value = 0;
        std::string text;
        ASSERT_EQ(reopened.getCounter(100 + t, 1, value), Status::OK);
        EXPECT_EQ(value, rounds);
        ASSERT_EQ(reopened.getMessage(100 + t, 1, text), Status::OK);
        EXPECT_EQ(text, "m" + std::to_string(rounds));
    }
    int64_t gamer = 0;
    EXPECT_EQ(reopened.findSession("taken", 0, gamer), Status::OK);
    EXPECT_EQ(gamer, account.id);
    int64_t balance = 0;
    ASSERT_EQ(reopened.changePoints(account.id, 0, 1000000, "read", 0, balance), Status::OK);
    EXPECT_EQ(balance, threads * rounds);
    reopened.close();
}

}  // namespace ServerTest
