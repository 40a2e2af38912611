#pragma once

#include <cstdint>
#include <string>

#include "App/Data/Replay.h"
#include "App/Scene/Result/Data.h"

namespace App::Scene::Action {
class Scene;
}  // namespace App::Scene::Action

namespace Hosts {

// Plays a replay again through the game itself: a root scene, the run made
// from the replay's seed and hero, the touches applied at their run frames
// between the director's steps. Whoever holds it steps the director; the
// engine's files and save folder are set up beforehand.
class ReplayPlayer {
public:
    // Why a replay did not play to its end as recorded.
    enum class Verdict {
        PLAYED,
        // The wire text or the binary form is not a whole replay.
        DAMAGED,
        // Another build recorded it.
        VERSION,
        // A touch the run could not take at its frame, or a touch due while
        // the run was still held, or touches left when the run ended.
        TOUCH,
        // The run went on past the frames the replay gives it, or stopped
        // behind an overlay with nothing left to touch.
        END,
        // The run's state differed from the recorded digest.
        CHECK,
        // No hero of that identifier.
        HERO,
    };

    struct Outcome {
        Verdict verdict = Verdict::PLAYED;
        std::string detail;
        App::Scene::Result::Data numbers;
        uint32_t frames = 0;
        int64_t gamerNumber = 0;
    };

    ~ReplayPlayer();

    // Makes the run and shows it; false with the outcome set when it cannot.
    bool begin(const App::Data::Replay& replay, Outcome& outcome);
    // Applies the touches due before the next step; false once the replay is
    // over (the outcome then says how), true when the director should step.
    bool prepareStep(Outcome& outcome);
    // Plays the whole replay, stepping the director as fast as it can.
    static Outcome playWhole(const App::Data::Replay& replay);
    // The wire's text form (the game's Base64 with '-' for '/') to a replay.
    static bool decodeWire(const std::string& text, App::Data::Replay& replay, std::string& error);
    static std::string encodeWire(const App::Data::Replay& replay);

    static const char* getVerdictName(Verdict verdict);
    // The screen size in pixels that gives the recorded width in points.
    static void applyWidth(uint32_t widthBits);

private:
    bool finish(Outcome& outcome);

    App::Data::Replay mReplay;
    App::Scene::Action::Scene* mpAction = nullptr;
    size_t mNext = 0;
};

}  // namespace Hosts
