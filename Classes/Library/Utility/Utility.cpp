#include "Library/Utility/Utility.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace Library {

std::mt19937 Utility::mRandomEngine;
bool Utility::mIsRandomEngineInited = false;
std::mt19937 Utility::mRunEngine;
std::mt19937* Utility::mpRunEngine = &Utility::mRunEngine;
bool Utility::mHasPinnedRunSeed = false;
uint32_t Utility::mPinnedRunSeed = 0;

namespace {

int drawOrdered(std::mt19937& engine, int min, int max) {
    // Bounds given the wrong way round are swapped rather than left undefined.
    if (min > max) std::swap(min, max);
    return Utility::drawUniform(engine, min, max);
}

}  // namespace

int Utility::getRandom(int min, int max) {
    if (!mIsRandomEngineInited) {
        std::random_device device;
        std::array<unsigned int, 10> values;
        for (auto& v : values) {
            v = device();
        }
        std::seed_seq seq(values.begin(), values.end());
        mRandomEngine.seed(seq);
        mIsRandomEngineInited = true;
    }
    return drawOrdered(mRandomEngine, min, max);
}

uint32_t Utility::drawRunSeed() {
    if (mHasPinnedRunSeed) {
        mHasPinnedRunSeed = false;
        return mPinnedRunSeed;
    }
    return static_cast<uint32_t>(getRandom(INT32_MIN, INT32_MAX));
}

int Utility::getRunRandom(int min, int max) { return drawOrdered(*mpRunEngine, min, max); }

Utility::RunEngineScope::RunEngineScope(std::mt19937& engine) : mpSaved(mpRunEngine) {
    mpRunEngine = &engine;
}

Utility::RunEngineScope::~RunEngineScope() { mpRunEngine = mpSaved; }

int Utility::drawUniform(std::mt19937& engine, int min, int max) {
    // The standard distributions may draw differently on each standard
    // library; this one is fixed, so one seed plays the same run everywhere.
    // Multiply-and-reject on the 32-bit draw (the same numbers as GCC's
    // library gives, so seeded runs recorded on the desktop still hold).
    const uint32_t span = static_cast<uint32_t>(max) - static_cast<uint32_t>(min);
    if (span == UINT32_MAX) {
        return static_cast<int>(static_cast<uint32_t>(min) + static_cast<uint32_t>(engine()));
    }
    const uint32_t count = span + 1;
    uint64_t product = static_cast<uint64_t>(static_cast<uint32_t>(engine())) * count;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < count) {
        const uint32_t threshold = (0u - count) % count;
        while (low < threshold) {
            product = static_cast<uint64_t>(static_cast<uint32_t>(engine())) * count;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<uint32_t>(min) + static_cast<uint32_t>(product >> 32));
}

void Utility::getDate(tm* date) {
    time_t now = time(nullptr);
    localtime_r(&now, date);
}

std::string Utility::itoa(long long value, bool isSeparator) {
    // Work on the unsigned magnitude so that the smallest 64-bit value is safe.
    unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits;
    int count = 0;
    do {
        if (isSeparator && count > 0 && count % 3 == 0) {
            digits.push_back(',');
        }
        digits.push_back(static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
        ++count;
    } while (magnitude > 0);
    if (value < 0) {
        digits.push_back('-');
    }
    std::reverse(digits.begin(), digits.end());
    return digits;
}

void Utility::seedForTesting(unsigned int seed) {
    mRandomEngine.seed(seed);
    mIsRandomEngineInited = true;
    mRunEngine.seed(seed);
    mHasPinnedRunSeed = true;
    mPinnedRunSeed = seed;
}

}  // namespace Library
