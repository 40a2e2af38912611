#pragma once

#include <string>

namespace App {
namespace Scene {
namespace Result {

// The figures of one finished run, handed from the action scene to the
// result screen.
struct Data {
    int mHeroId = 0;
    int mScore = 0;
    int mDistance = 0;
    int mKillNum = 0;
    int mComboMax = 0;
    int mCoinNum = 0;
    // The run's replay in its binary form, pushed with the run.
    std::string mReplay;
};

}  // namespace Result
}  // namespace Scene
}  // namespace App
