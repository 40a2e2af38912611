#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "Server/Base/Mutex.h"

namespace Server {

// The game's own numbers that decide what a run can reach. The server shares
// no code with the game, so it keeps its copy here; a test compares it with
// the game's catalogues.
namespace GameFacts {

// Heroes a player can own: the free first one and the eight sold ones (id 10
// is the "coming soon" row, which cannot be bought).
constexpr int HERO_ID_MIN = 1;
constexpr int HERO_ID_MAX = 9;

// Points of a kill, by monster id - 1.
constexpr int MONSTER_COUNT = 9;
constexpr int MONSTER_SCORES[MONSTER_COUNT] = {10, 20, 30, 50, 100, 200, 300, 400, 500};
// Every monster's points are a multiple of this.
constexpr int MONSTER_SCORE_STEP = 10;

// Monster kinds of a stage; stages beyond the table use its last row.
struct Stage {
    int monsterIdMax;
    int bossId0;
    int bossId1;
};
constexpr int STAGE_COUNT = 10;
constexpr Stage STAGES[STAGE_COUNT] = {
    {2, 3, 4}, {2, 4, 5}, {4, 5, 6}, {4, 6, 7}, {6, 7, 8},
    {6, 8, 9}, {7, 9, 9}, {7, 9, 9}, {8, 9, 9}, {8, 9, 9},
};

// Monsters per block: at most MAX + ADD * stage, capped at LIMIT.
constexpr int MONSTERS_PER_BLOCK_MAX = 4;
constexpr int MONSTERS_ADD_PER_STAGE = 1;
constexpr int MONSTERS_PER_BLOCK_LIMIT = 6;

// The land of a stage, in world units: blocks start at FIRST_BLOCK_X and go
// on while a block's start is within LAND_LENGTH; the first block holds no
// monster. The shortest block (start and end pieces around three middle ones,
// drawn twice their picture size) and the shortest gap give the most blocks.
constexpr double FIRST_BLOCK_X = -500.0;
constexpr double LAND_LENGTH = 44904.0;
constexpr double BLOCK_WIDTH_MIN = 2640.0;
constexpr double LAND_SPACE_MIN = 300.0;
// How far ahead of the hero a monster can still stand when it is killed: it
// is stepped (and walks towards him) once on the screen, about 1450 units
// ahead of him; twice that, since the panel's width comes from the layout.
constexpr double KILL_REACH = 3000.0;

// Running: UNITS_PER_SECOND at stage 0, a tenth more per stage; a speed item
// multiplies by at most SPEED_RATE_MAX; the boost does not speed up. Each
// stage change fades in over FADE_IN_SECOND divided by the stage factor and
// the speed rate, while the metres run do not count.
constexpr double UNITS_PER_SECOND = 1000.0;
constexpr double ADD_SPEED_PER_STAGE = 0.1;
constexpr double UNITS_PER_METRE = 40.0;
constexpr int METRES_PER_STAGE = 1000;
constexpr double SPEED_RATE_MAX = 1.5;
constexpr double FADE_IN_SECOND = 1.6;

// The fastest round of the game that ends in a push: a run that falls into
// the first gap (about 2 s of running and 0.8 s of falling), the 1.6 s before
// the result, and the taps from the result screen's push to the next run.
constexpr double PUSH_CYCLE_SECONDS_MIN = 4.5;

}  // namespace GameFacts

// What the rules look at: the pushed run and the player's state.
struct PushClaim {
    int64_t score = 0;     // points plus whole metres
    int64_t distance = 0;  // whole metres
    int64_t kills = 0;
    int64_t combo = 0;
    std::string hero;  // the hero's id as the game writes it
    bool isBanned = false;
    // Seconds since the push window started (already scaled); negative when not known.
    double windowSeconds = -1.0;
    // Pushes of the player within the last minute, this one included.
    int64_t pushesInMinute = 0;
};

// One plausibility rule: its name (stored in the audit), its margin and what
// it checks. Every rule lives in PushRules::TABLE; a rule is added or tuned
// there alone.
struct PushRule {
    const char* name;
    // How much room the rule leaves beyond the game's exact limit, as a
    // fraction of that limit (0 where the game's rule is exact).
    double margin;
    const char* meaning;
    bool (*isBroken)(const PushClaim& claim, double margin);
};

class PushRules {
public:
    static const PushRule TABLE[];
    static const size_t COUNT;

    // The first rule of the table that the claim breaks, or null.
    static const PushRule* firstBroken(const PushClaim& claim);
    static const PushRule* find(const std::string& name);
    // Whether a refusal by the rule goes into the audit: a flood only with
    // its first push over the limit, so it cannot fill the store.
    static bool isAudited(const PushRule& rule, const PushClaim& claim);

    // The game's exact limits, before margins.
    static int64_t maxPoints(int64_t kills, int64_t distance);
    static int64_t maxKills(int64_t distance);
    static double minSeconds(int64_t distance);
    static int64_t maxPushesPerMinute();
};

// Pushes per player in the last minute, kept in memory (per server process):
// a flood is stopped before it reaches the store.
class PushRate {
public:
    // Counts a push at nowMs and answers how many the player made in the
    // minute up to it, this one included.
    int64_t count(int64_t gamerId, int64_t nowMs);

private:
    static constexpr int64_t WINDOW_MS = 60 * 1000;
    static constexpr size_t TIMES_KEPT = 256;
    Mutex mMutex;
    std::unordered_map<int64_t, std::vector<int64_t>> mTimes;
    int64_t mLastSweepMs = 0;
};

}  // namespace Server
