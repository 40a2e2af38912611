/*
 * Keeps rank keys in order so that a key's position, or the key at a position, is found by one
 * walk down from the root. The nodes form a treap: keys run in isBefore() order from left to
 * right, no child has a higher priority than its parent, and each size counts the node's whole
 * subtree. Links are indexes into mNodes, with -1 for none. Inserting, erasing and merging hand
 * back the root of the changed subtree, which the caller must store, and sizes are recomputed from
 * the bottom up.
 */
#include "Server/Rankings/RankIndex.h"

#include <algorithm>

namespace Server {

void RankIndex::clear() {
    mNodes.clear();
    mFree.clear();
    mRoot = -1;
}

void RankIndex::build(std::vector<RankKey> keys) {
    clear();
    std::sort(keys.begin(), keys.end(), isBefore);
    // unique() drops equal neighbours only, so it needs the sort before it.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    mNodes.reserve(keys.size());
    mRoot = buildRange(keys, 0, static_cast<int64_t>(keys.size()));
}

int32_t RankIndex::buildRange(const std::vector<RankKey>& keys, int64_t begin, int64_t end) {
    if (begin >= end) {
        return -1;
    }
    // Five keys put index 2 at the root, then split [0, 2) and [3, 5) with roots 1 and 4, so
    // sorted input still gives a shallow tree.
    int64_t middle = begin + (end - begin) / 2;
    int32_t node = newNode(keys[static_cast<size_t>(middle)]);
    int32_t left = buildRange(keys, begin, middle);
    int32_t right = buildRange(keys, middle + 1, end);
    mNodes[node].left = left;
    mNodes[node].right = right;
    update(node);
    // The children are heaps already; moving priorities (not keys) keeps the
    // balanced shape and makes the whole a valid treap.
    siftDown(node);
    return node;
}

// Only priorities move down here; keys, links and sizes stay as they are, so no update() is
// needed.
void RankIndex::siftDown(int32_t node) {
    for (;;) {
        int32_t best = node;
        int32_t left = mNodes[node].left;
        int32_t right = mNodes[node].right;
        if (left >= 0 && mNodes[left].priority > mNodes[best].priority) {
            best = left;
        }
        if (right >= 0 && mNodes[right].priority > mNodes[best].priority) {
            best = right;
        }
        if (best == node) {
            return;
        }
        std::swap(mNodes[node].priority, mNodes[best].priority);
        node = best;
    }
}

bool RankIndex::insert(const RankKey& key) {
    // Asked before newNode() takes a slot, because insertInto() does not test for equality and
    // would place an equal key a second time.
    if (rankOf(key) != 0) {
        return false;
    }
    int32_t fresh = newNode(key);
    bool isInserted = false;
    mRoot = insertInto(mRoot, fresh, isInserted);
    return isInserted;
}

int32_t RankIndex::insertInto(int32_t node, int32_t fresh, bool& isInserted) {
    if (node < 0) {
        isInserted = true;
        return fresh;
    }
    if (isBefore(mNodes[fresh].key, mNodes[node].key)) {
        int32_t child = insertInto(mNodes[node].left, fresh, isInserted);
        mNodes[node].left = child;
        if (mNodes[child].priority > mNodes[node].priority) {
            // Rotate right.
            mNodes[node].left = mNodes[child].right;
            mNodes[child].right = node;
            // The node now hangs below child, so its size must be right before child's is summed
            // from it.
            update(node);
            update(child);
            return child;
        }
    } else {
        int32_t child = insertInto(mNodes[node].right, fresh, isInserted);
        mNodes[node].right = child;
        if (mNodes[child].priority > mNodes[node].priority) {
            // Rotate left.
            mNodes[node].right = mNodes[child].left;
            mNodes[child].left = node;
            update(node);
            update(child);
            return child;
        }
    }
    update(node);
    return node;
}

bool RankIndex::erase(const RankKey& key) {
    bool isErased = false;
    mRoot = eraseFrom(mRoot, key, isErased);
    return isErased;
}

int32_t RankIndex::eraseFrom(int32_t node, const RankKey& key, bool& isErased) {
    if (node < 0) {
        return -1;
    }
    if (isBefore(key, mNodes[node].key)) {
        mNodes[node].left = eraseFrom(mNodes[node].left, key, isErased);
    } else if (isBefore(mNodes[node].key, key)) {
        mNodes[node].right = eraseFrom(mNodes[node].right, key, isErased);
    } else {
        isErased = true;
        // Everything on the left comes before everything on the right, which is what merge()
        // requires.
        int32_t joined = merge(mNodes[node].left, mNodes[node].right);
        mFree.push_back(node);
        return joined;
    }
    update(node);
    return node;
}

// Joins two trees where each key of a comes before each key of b. The root with the higher
// priority stays on top and the other tree goes down its inner side; on a tie b stays on top.
int32_t RankIndex::merge(int32_t a, int32_t b) {
    if (a < 0) {
        return b;
    }
    if (b < 0) {
        return a;
    }
    if (mNodes[a].priority > mNodes[b].priority) {
        mNodes[a].right = merge(mNodes[a].right, b);
        update(a);
        return a;
    }
    mNodes[b].left = merge(a, mNodes[b].left);
    update(b);
    return b;
}

int64_t RankIndex::rankOf(const RankKey& key) const {
    int64_t before = 0;
    int32_t node = mRoot;
    while (node >= 0) {
        const Node& n = mNodes[node];
        if (isBefore(key, n.key)) {
            node = n.left;
        } else if (isBefore(n.key, key)) {
            // With 20 at the root, 30 on its left and 10 on its right, looking up 10 adds 1 + 1
            // here and then returns 2 + 0 + 1 = 3.
            before += sizeOf(n.left) + 1;
            node = n.right;
        } else {
            return before + sizeOf(n.left) + 1;
        }
    }
    return 0;
}

bool RankIndex::at(int64_t position, RankKey& key) const {
    if (position < 0 || position >= size()) {
        return false;
    }
    int32_t node = mRoot;
    while (node >= 0) {
        const Node& n = mNodes[node];
        int64_t leftSize = sizeOf(n.left);
        if (position < leftSize) {
            node = n.left;
        } else if (position == leftSize) {
            key = n.key;
            return true;
        } else {
            // Position 2 past a left subtree of 1 becomes 2 - 2 = 0, the first place of the right
            // subtree.
            position -= leftSize + 1;
            node = n.right;
        }
    }
    return false;
}

void RankIndex::update(int32_t node) {
    mNodes[node].size = sizeOf(mNodes[node].left) + sizeOf(mNodes[node].right) + 1;
}

int32_t RankIndex::newNode(const RankKey& key) {
    Node node{key, nextPriority(), -1, -1, 1};
    if (!mFree.empty()) {
        int32_t index = mFree.back();
        mFree.pop_back();
        mNodes[index] = node;
        return index;
    }
    // This may move the array, so callers hold indexes, not references, across newNode().
    mNodes.push_back(node);
    return static_cast<int32_t>(mNodes.size() - 1);
}

uint32_t RankIndex::nextPriority() {
    // xorshift64*: tree balance needs spread, not secrecy.
    mRandomState ^= mRandomState >> 12;
    mRandomState ^= mRandomState << 25;
    mRandomState ^= mRandomState >> 27;
    // The upper 32 bits of the product are the better mixed ones.
    return static_cast<uint32_t>((mRandomState * 0x2545F4914F6CDD1Dull) >> 32);
}

}  // namespace Server
