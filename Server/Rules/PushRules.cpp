#include "Server/Rules/PushRules.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace Server {

using namespace GameFacts;

namespace {

const GameFacts::Stage& stageRow(int64_t stage) { return STAGES[std::min<int64_t>(stage, STAGE_COUNT - 1)]; }

int64_t monstersPerBlock(int64_t stage) {
    return std::min<int64_t>(MONSTERS_PER_BLOCK_MAX + MONSTERS_ADD_PER_STAGE * stage,
                             MONSTERS_PER_BLOCK_LIMIT);
}

// Blocks after the first whose start lies at or before x (the first block
// holds no monster), with every block and gap as short as they come.
int64_t monsterBlocksUpTo(double x) {
    const double spacing = BLOCK_WIDTH_MIN + LAND_SPACE_MIN;
    const int64_t inLand = static_cast<int64_t>(std::floor((LAND_LENGTH - FIRST_BLOCK_X) / spacing));
    const int64_t upToX = static_cast<int64_t>(std::floor((x - FIRST_BLOCK_X) / spacing));
    return std::max<int64_t>(0, std::min(inLand, upToX));
}

// Sum of 1 / (1 + ADD_SPEED_PER_STAGE * s) over the stages s before the given
// one: exact over the first thousand, then by the harmonic series' expansion,
// so that a forged distance of two million stages costs no more.
double inverseSpeedFactors(int64_t stages) {
    const int64_t EXACT = 1000;
    double sum = 0.0;
    for (int64_t s = 0; s < std::min(stages, EXACT); ++s) {
        sum += 1.0 / (1.0 + ADD_SPEED_PER_STAGE * static_cast<double>(s));
    }
    if (stages > EXACT) {
        // 1 / (1 + s / 10) = 10 / (10 + s): 10 (H(stages + 9) - H(EXACT + 9)).
        const double scale = 1.0 / ADD_SPEED_PER_STAGE;
        auto harmonicTail = [](double n) { return std::log(n) + 1.0 / (2.0 * n) - 1.0 / (12.0 * n * n); };
        sum += scale * (harmonicTail(static_cast<double>(stages) + scale - 1.0) -
                        harmonicTail(static_cast<double>(EXACT) + scale - 1.0));
    }
    return sum;
}

bool isBannedPlayer(const PushClaim& claim, double) { return claim.isBanned; }

int64_t pushesPerMinuteLimit(double margin) {
    return static_cast<int64_t>(std::floor(60.0 / PUSH_CYCLE_SECONDS_MIN * (1.0 + margin)));
}

bool isTooFrequent(const PushClaim& claim, double margin) {
    return claim.pushesInMinute > pushesPerMinuteLimit(margin);
}

// The game writes the hero's id in plain decimal: no sign, no leading zero.
bool isUnknownHero(const PushClaim& claim, double) {
    const std::string& text = claim.hero;
    if (text.empty() || text.size() > 2 || text[0] == '0') {
        return true;
    }
    int id = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return true;
        }
        id = id * 10 + (c - '0');
    }
    return id < HERO_ID_MIN || id > HERO_ID_MAX;
}

// A combo counts kills since the hero was last hurt.
bool isComboBeyondKills(const PushClaim& claim, double) { return claim.combo > claim.kills; }

// The score is the kills' points plus the whole metres; no combo bonus.
bool isImpossiblePoints(const PushClaim& claim, double margin) {
    const int64_t points = claim.score - claim.distance;
    if (points < 0 || points % MONSTER_SCORE_STEP != 0 || points < claim.kills * MONSTER_SCORES[0]) {
        return true;
    }
    const double limit =
        std::floor(static_cast<double>(PushRules::maxPoints(claim.kills, claim.distance)) * (1.0 + margin));
    return static_cast<double>(points) > limit;
}

bool isTooManyKills(const PushClaim& claim, double margin) {
    const double limit =
        std::floor(static_cast<double>(PushRules::maxKills(claim.distance)) * (1.0 + margin));
    return static_cast<double>(claim.kills) > limit;
}

bool isTooFast(const PushClaim& claim, double margin) {
    if (claim.windowSeconds < 0.0) {
        return false;
    }
    return claim.windowSeconds < PushRules::minSeconds(claim.distance) * (1.0 - margin);
}

}  // namespace

// In the order they are checked: how often (so that a flood, banned or not,
// is audited once), who pushes, then the run itself.
const PushRule PushRules::TABLE[] = {
    {"rate", 0.5, "pushes in the last minute: the fastest round of run, result and push takes 4.5 s",
     &isTooFrequent},
    {"banned", 0.0, "the player was banned by an operator", &isBannedPlayer},
    {"hero", 0.0, "the hero is one a player can own: id 1 to 9 in plain decimal", &isUnknownHero},
    {"combo", 0.0, "the longest combo is not longer than the kills", &isComboBeyondKills},
    {"points", 0.1,
     "score minus metres is a sum of kill points: a multiple of 10, at least 10 a kill, at most the stages' "
     "bosses and strongest monsters reached",
     &isImpossiblePoints},
    {"kills", 0.1,
     "kills are within the monsters that the stages run can hold: blocks of the land times monsters a block",
     &isTooManyKills},
    {"time", 0.1,
     "the metres take at least the fastest time since the last push (or the first login): stage speeds, a "
     "speed item all the way, the stage changes' fades",
     &isTooFast},
};

const size_t PushRules::COUNT = sizeof(TABLE) / sizeof(TABLE[0]);

const PushRule* PushRules::firstBroken(const PushClaim& claim) {
    for (const PushRule& rule : TABLE) {
        if (rule.isBroken(claim, rule.margin)) {
            return &rule;
        }
    }
    return nullptr;
}

const PushRule* PushRules::find(const std::string& name) {
    for (const PushRule& rule : TABLE) {
        if (name == rule.name) {
            return &rule;
        }
    }
    return nullptr;
}

int64_t PushRules::maxPoints(int64_t kills, int64_t distance) {
    if (kills <= 0 || distance < 0) {
        return 0;
    }
    const int64_t lastStage = distance / METRES_PER_STAGE;
    // The strongest ordinary monster of any stage reached, any number of times...
    int64_t ordinary = 0;
    for (int64_t s = 0; s <= std::min<int64_t>(lastStage, STAGE_COUNT - 1); ++s) {
        ordinary = std::max<int64_t>(ordinary, MONSTER_SCORES[stageRow(s).monsterIdMax - 1]);
    }
    // ...and two bosses a stage, taken where they are worth more.
    std::vector<int64_t> bosses;
    for (int64_t s = 0; s <= std::min<int64_t>(lastStage, STAGE_COUNT - 1); ++s) {
        for (int id : {stageRow(s).bossId0, stageRow(s).bossId1}) {
            if (MONSTER_SCORES[id - 1] > ordinary) {
                bosses.push_back(MONSTER_SCORES[id - 1]);
            }
        }
    }
    std::sort(bosses.begin(), bosses.end(), std::greater<int64_t>());
    // Stages past the table repeat its last row.
    const int64_t repeats = std::max<int64_t>(0, lastStage - (STAGE_COUNT - 1));
    const Stage& last = STAGES[STAGE_COUNT - 1];
    int64_t points = 0;
    int64_t left = kills;
    for (int64_t boss : bosses) {
        if (left == 0) {
            break;
        }
        points += boss;
        --left;
    }
    for (int id : {last.bossId0, last.bossId1}) {
        const int64_t score = MONSTER_SCORES[id - 1];
        const int64_t taken = score > ordinary ? std::min(left, repeats) : 0;
        points += taken * score;
        left -= taken;
    }
    return points + left * ordinary;
}

int64_t PushRules::maxKills(int64_t distance) {
    if (distance < 0) {
        return 0;
    }
    const int64_t lastStage = distance / METRES_PER_STAGE;
    const int64_t blocks = monsterBlocksUpTo(LAND_LENGTH);
    int64_t kills = 0;
    // Whole stages: every block full. Past the cap every stage holds the same.
    const int64_t uncapped = std::min<int64_t>(
        lastStage, (MONSTERS_PER_BLOCK_LIMIT - MONSTERS_PER_BLOCK_MAX) / MONSTERS_ADD_PER_STAGE);
    for (int64_t s = 0; s < uncapped; ++s) {
        kills += blocks * monstersPerBlock(s);
    }
    kills += (lastStage - uncapped) * blocks * MONSTERS_PER_BLOCK_LIMIT;
    // The stage the run ended in: the blocks up to his reach (the metre begun counted whole).
    const double heroX = static_cast<double>(distance % METRES_PER_STAGE + 1) * UNITS_PER_METRE;
    kills += monsterBlocksUpTo(heroX + KILL_REACH) * monstersPerBlock(lastStage);
    return kills;
}

double PushRules::minSeconds(int64_t distance) {
    if (distance <= 0) {
        return 0.0;
    }
    const int64_t lastStage = distance / METRES_PER_STAGE;
    const double fastest = UNITS_PER_SECOND * SPEED_RATE_MAX;
    const double stageSeconds =
        METRES_PER_STAGE * UNITS_PER_METRE / fastest + FADE_IN_SECOND / SPEED_RATE_MAX;
    const double lastFactor = 1.0 + ADD_SPEED_PER_STAGE * static_cast<double>(lastStage);
    const double lastMetres = static_cast<double>(distance % METRES_PER_STAGE);
    return stageSeconds * inverseSpeedFactors(lastStage) +
           lastMetres * UNITS_PER_METRE / (fastest * lastFactor);
}

bool PushRules::isAudited(const PushRule& rule, const PushClaim& claim) {
    return &rule != find("rate") || claim.pushesInMinute == maxPushesPerMinute() + 1;
}

int64_t PushRules::maxPushesPerMinute() {
    const PushRule* rule = find("rate");
    return pushesPerMinuteLimit(rule ? rule->margin : 0.0);
}

int64_t PushRate::count(int64_t gamerId, int64_t nowMs) {
    std::lock_guard<Server::Mutex> lock(mMutex);
    // Now and then the players quiet for a minute are forgotten, so the map
    // holds only those who pushed lately.
    if (nowMs - mLastSweepMs > WINDOW_MS) {
        for (auto it = mTimes.begin(); it != mTimes.end();) {
            it = it->second.empty() || it->second.back() <= nowMs - WINDOW_MS ? mTimes.erase(it)
                                                                              : std::next(it);
        }
        mLastSweepMs = nowMs;
    }
    std::vector<int64_t>& times = mTimes[gamerId];
    times.erase(times.begin(), std::find_if(times.begin(), times.end(),
                                            [nowMs](int64_t t) { return t > nowMs - WINDOW_MS; }));
    // A flood needs no exact count past the limit, only a bounded list.
    if (times.size() >= TIMES_KEPT) {
        times.erase(times.begin());
    }
    times.push_back(nowMs);
    return static_cast<int64_t>(times.size());
}

}  // namespace Server
