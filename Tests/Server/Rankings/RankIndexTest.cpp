/*
 * Runs a rank index through inserts, erases and bulk builds and compares it with a plain sorted
 * vector. The small test writes the expected order by hand; the random ones apply each change to
 * both sides, placing keys in the vector with the index's own isBefore. A shared helper then
 * checks size, positions and ranks both ways.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "Server/Rankings/RankIndex.h"

namespace {

using Server::RankIndex;
using Server::RankKey;

// The index against a sorted vector, after every kind of change.
void expectSameOrder(const RankIndex& index, const std::vector<RankKey>& sorted) {
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(index.size(), static_cast<int64_t>(sorted.size()));
    for (size_t i = 0; i < sorted.size(); ++i) {
        RankKey key;
        ASSERT_TRUE(index.at(static_cast<int64_t>(i), key));
        ASSERT_EQ(key, sorted[i]) << "position " << i;
        // Positions start at 0 but ranks at 1, which leaves 0 free to mean that a key is absent.
        ASSERT_EQ(index.rankOf(sorted[i]), static_cast<int64_t>(i) + 1);
    }
    RankKey past;
    EXPECT_FALSE(index.at(static_cast<int64_t>(sorted.size()), past));
    EXPECT_FALSE(index.at(-1, past));
}

TEST(RankIndexTest, OrdersByValueDescendingThenEarlierRun) {
    RankIndex index;
    index.insert({500, 7});
    index.insert({900, 9});
    index.insert({500, 3});
    index.insert({100, 1});
    expectSameOrder(index, {{900, 9}, {500, 3}, {500, 7}, {100, 1}});
    EXPECT_EQ(index.rankOf({500, 4}), 0);
    EXPECT_FALSE(index.insert({500, 3}));
    EXPECT_FALSE(index.erase({500, 4}));
}

TEST(RankIndexTest, RandomChangesMatchASortedList) {
    std::mt19937 random(7);
    // Only 51 values for up to thousands of keys, so ties are frequent and the run id often
    // decides the order.
    std::uniform_int_distribution<int64_t> values(0, 50);
    RankIndex index;
    std::vector<RankKey> reference;
    int64_t nextRun = 1;
    for (int step = 0; step < 3000; ++step) {
        // The empty check comes first, so the modulo by size below never divides by zero.
        bool isErase = !reference.empty() && random() % 3 == 0;
        if (isErase) {
            size_t victim = random() % reference.size();
            ASSERT_TRUE(index.erase(reference[victim]));
            reference.erase(reference.begin() + static_cast<long>(victim));
        } else {
            RankKey key{values(random), nextRun++};
            ASSERT_TRUE(index.insert(key));
            reference.insert(std::upper_bound(reference.begin(), reference.end(), key, RankIndex::isBefore),
                             key);
        }
        if (step % 500 == 0) {
            expectSameOrder(index, reference);
        }
    }
    expectSameOrder(index, reference);
}

TEST(RankIndexTest, BuiltIndexTakesLaterChanges) {
    std::mt19937 random(11);
    std::vector<RankKey> keys;
    for (int64_t run = 1; run <= 1000; ++run) {
        keys.push_back({static_cast<int64_t>(random() % 100), run});
    }
    RankIndex index;
    // Keys go in by run id, not in rank order; the vector is sorted only afterwards.
    index.build(keys);
    std::sort(keys.begin(), keys.end(), RankIndex::isBefore);
    expectSameOrder(index, keys);

    for (int64_t run = 1001; run <= 1500; ++run) {
        RankKey key{static_cast<int64_t>(random() % 100), run};
        index.insert(key);
        keys.insert(std::upper_bound(keys.begin(), keys.end(), key, RankIndex::isBefore), key);
        // Both erases must pick the same position: run 1001 with 1001 keys gives 0, run 1500 gives
        // 499.
        index.erase(keys[static_cast<size_t>(run) % keys.size()]);
        keys.erase(keys.begin() + static_cast<long>(static_cast<size_t>(run) % keys.size()));
    }
    expectSameOrder(index, keys);
}

TEST(RankIndexTest, EmptyIndex) {
    RankIndex index;
    index.build({});
    RankKey key;
    EXPECT_EQ(index.size(), 0);
    EXPECT_FALSE(index.at(0, key));
    EXPECT_EQ(index.rankOf({1, 1}), 0);
    EXPECT_FALSE(index.erase({1, 1}));
}

}  // namespace
