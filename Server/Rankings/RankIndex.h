#pragma once

#include <cstdint>
#include <vector>

namespace Server {

// Where an entry stands in a ranking: higher value first, and among equal
// values the run that reached it first (smaller run id).
struct RankKey {
    int64_t value = 0;
    int64_t runId = 0;

    bool operator==(const RankKey& other) const { return value == other.value && runId == other.runId; }
};

// Order-statistic index over rank keys: insert, erase, the position of a key
// and the key at a position, each in O(log n). A treap whose nodes live in one
// array, so a million entries cost about 32 MB and no allocation per node.
class RankIndex {
public:
    static bool isBefore(const RankKey& a, const RankKey& b) {
        return a.value > b.value || (a.value == b.value && a.runId < b.runId);
    }

    // Replaces the contents in O(n log n) for the sort, O(n) for the tree.
    void build(std::vector<RankKey> keys);

    // False when the key is already present.
    bool insert(const RankKey& key);

    // False when the key is absent.
    bool erase(const RankKey& key);

    // 1-based position of the key, 0 when absent.
    int64_t rankOf(const RankKey& key) const;

    // The key at a 0-based position; false past the end.
    bool at(int64_t position, RankKey& key) const;

    int64_t size() const { return mRoot < 0 ? 0 : mNodes[mRoot].size; }

    void clear();

private:
    struct Node {
        RankKey key;
        uint32_t priority;
        int32_t left;
        int32_t right;
        int32_t size;
    };

    int32_t sizeOf(int32_t node) const { return node < 0 ? 0 : mNodes[node].size; }
    void update(int32_t node);
    int32_t newNode(const RankKey& key);
    int32_t insertInto(int32_t node, int32_t fresh, bool& isInserted);
    int32_t eraseFrom(int32_t node, const RankKey& key, bool& isErased);
    int32_t merge(int32_t a, int32_t b);
    int32_t buildRange(const std::vector<RankKey>& keys, int64_t begin, int64_t end);
    void siftDown(int32_t node);
    uint32_t nextPriority();

    std::vector<Node> mNodes;
    std::vector<int32_t> mFree;
    int32_t mRoot = -1;
    uint64_t mRandomState = 0x9E3779B97F4A7C15ull;
};

}  // namespace Server
