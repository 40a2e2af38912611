// The game server's ranking index: a rank, the key at an offset and a
// player's new best, at sizes from a thousand to a million entries. Each
// should grow with log n, not n.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Server/Rankings/RankIndex.h"

namespace {

Server::RankIndex makeIndex(int64_t size, std::vector<Server::RankKey>& keys) {
    std::mt19937_64 random(20261223);
    std::uniform_int_distribution<int64_t> values(0, 200000);
    keys.clear();
    for (int64_t run = 1; run <= size; ++run) keys.push_back({values(random), run});
    Server::RankIndex index;
    index.build(keys);
    return index;
}

void rankOfAPlayer(benchmark::State& state) {
    std::vector<Server::RankKey> keys;
    Server::RankIndex index = makeIndex(state.range(0), keys);
    std::mt19937_64 random(7);
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.rankOf(keys[random() % keys.size()]));
    }
}

void pageOfTenAtAnyOffset(benchmark::State& state) {
    std::vector<Server::RankKey> keys;
    Server::RankIndex index = makeIndex(state.range(0), keys);
    std::mt19937_64 random(7);
    Server::RankKey key;
    for (auto _ : state) {
        int64_t offset = static_cast<int64_t>(random() % static_cast<uint64_t>(index.size()));
        for (int64_t position = offset; position < offset + 10; ++position) {
            benchmark::DoNotOptimize(index.at(position, key));
        }
    }
}

// A push that beats the player's old best: the old key goes, the new one comes.
void newBestReplacesTheOld(benchmark::State& state) {
    std::vector<Server::RankKey> keys;
    Server::RankIndex index = makeIndex(state.range(0), keys);
    std::mt19937_64 random(7);
    int64_t nextRun = state.range(0) + 1;
    for (auto _ : state) {
        size_t player = random() % keys.size();
        Server::RankKey better{keys[player].value + 1, nextRun++};
        index.erase(keys[player]);
        index.insert(better);
        keys[player] = better;
    }
}

BENCHMARK(rankOfAPlayer)->RangeMultiplier(10)->Range(1000, 1000000);
BENCHMARK(pageOfTenAtAnyOffset)->RangeMultiplier(10)->Range(1000, 1000000);
BENCHMARK(newBestReplacesTheOld)->RangeMultiplier(10)->Range(1000, 1000000);

}  // namespace

BENCHMARK_MAIN();
