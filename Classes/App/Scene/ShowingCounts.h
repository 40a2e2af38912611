#pragma once

namespace App::Scene {

// How often each screen has been shown in this process (across runs and
// screens): every so many showings bring an interstitial. Kept in one place,
// so that a test starts every count from zero with one reset.
struct ShowingCounts {
    int result = 0;
    int select = 0;
    int status = 0;
    int ranking = 0;
    int pause = 0;

    static ShowingCounts& get() {
        static ShowingCounts counts;
        return counts;
    }
    static void resetForTesting() { get() = ShowingCounts(); }
};

}  // namespace App::Scene
