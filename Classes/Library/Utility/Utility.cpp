#include "Library/Utility/Utility.h"

#include <algorithm>
#include <array>

namespace Library {

std::mt19937 Utility::mRandomEngine;
bool Utility::mIsRandomEngineInited = false;

int Utility::getRandom(int min, int max) {
    if (!mIsRandomEngineInited) {
        std::random_device device("default");
        std::array<unsigned int, 10> values;
        for (auto& v : values) {
            v = device();
        }
        std::seed_seq seq(values.begin(), values.end());
        mRandomEngine.seed(seq);
        mIsRandomEngineInited = true;
    }
    // Bounds given the wrong way round are swapped rather than left undefined.
    if (min > max) {
        std::swap(min, max);
    }
    std::uniform_int_distribution<int> distribution(min, max);
    return distribution(mRandomEngine);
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
}

}  // namespace Library
