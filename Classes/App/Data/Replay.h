#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace App {
namespace Data {

// A run as it can be played again: what it started from and every control
// the player touched, by run frame (the frames in which the run was not held
// behind its pause or game-over overlay). The same game build plays it to
// the same numbers on every host.
struct Replay {
    enum class Kind : uint8_t {
        JUMP = 0,
        ATTACK = 1,
        BOOST = 2,
        PAUSE = 3,
        // The pause that leaving the app made.
        LEAVE = 4,
        RESUME = 5,
        REVIVE = 6,
        END = 7,
        // The screen's width changed; the value is the new width's float bits.
        RESIZE = 8,
    };
    static constexpr int KIND_COUNT = 9;

    struct Touch {
        uint32_t frame = 0;
        Kind kind = Kind::JUMP;
        uint32_t value = 0;
        bool operator==(const Touch& other) const {
            return frame == other.frame && kind == other.kind && value == other.value;
        }
    };

    // The game build's own hash (see GameVersion.h).
    std::string version;
    uint32_t seed = 0;
    // The player's number on the server; the digest starts from it, so that
    // another player's replay does not play as recorded under this one.
    int64_t gamerNumber = 0;
    int heroId = 0;
    int startStage = 0;
    // The visible width in points when the run started (float bits).
    uint32_t widthBits = 0;
    std::vector<Touch> touches;
    // Run frames when the run handed over its numbers.
    uint32_t frames = 0;
    // A digest of the run's state after each step, so that a replay edited
    // without changing the numbers still does not play as recorded.
    uint64_t check = 0;

    // Longest version text and most touches a replay may hold.
    static constexpr size_t VERSION_MAX = 64;
    static constexpr size_t TOUCH_MAX = 1u << 20;

    // The small binary form: a mark and format byte, then varints (touches
    // as frame deltas shifted past three bits of kind: a byte a touch for
    // touches under 16 frames apart), then the digest's 8 bytes.
    std::string encode() const;
    // False with the reason on anything but a whole, well-formed replay.
    static bool decode(const std::string& bytes, Replay& replay, std::string& error);

    // Where a run's digest starts.
    static uint64_t startCheck(int64_t gamerNumber);
};

}  // namespace Data
}  // namespace App
