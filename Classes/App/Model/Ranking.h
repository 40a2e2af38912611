#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace App::Data {
class Ranking;
class Score;
}  // namespace App::Data

namespace App {
namespace Model {

// The online rankings. Types: 0 points, 1 distance, 2 monsters defeated;
// sent as type + 1.
class Ranking {
public:
    using PushCallback = std::function<void(int64_t)>;
    using ScoreCallback = std::function<void(const ::App::Data::Score*)>;
    using RankingCallback = std::function<void(const ::App::Data::Ranking*)>;

    // The server knows the player from the login; the callback gets the new
    // entry's identifier.
    static void push(const ::App::Data::Score* pScore, const PushCallback& callback);
    // The same with the run's replay (binary) as one more parameter, which
    // a server that checks runs plays again.
    static void push(const ::App::Data::Score* pScore, const std::string& replay,
                     const PushCallback& callback);
    // The player's own entry with its rank; null when the player has none.
    static void getMyScore(int type, const ScoreCallback& callback);
    // One page, its entries numbered from offset + 1.
    static void getRanking(int type, int64_t offset, int64_t count, const RankingCallback& callback);
};

}  // namespace Model
}  // namespace App
