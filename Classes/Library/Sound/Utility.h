#pragma once

#include <functional>
#include <string>

namespace Library {
namespace Sound {

// The engine's audio engine, one call each, by audio id.
class Utility {
public:
    using EndCallback = std::function<void(int audioId, const std::string& filePath)>;

    // A 2D sound at full volume; the engine's invalid id (-1) when it cannot
    // be played.
    static int play(const std::string& filePath, bool loop);
    static void stop(int audioId);
    static void pause(int audioId);
    static void resume(int audioId);
    // Nothing is loaded ahead: the engine reads a file when it first plays.
    static void preload(const std::string& filePath);
    static void setVolume(int audioId, float volume);
    static float getDuration(int audioId);
    static void setCurrent(int audioId, float time);
    static void setLoop(int audioId, bool loop);
    static void setEndCallback(int audioId, const EndCallback& callback);
    // True while the sound starts or plays; false when paused, ended or
    // unknown.
    static bool isPlaying(int audioId);
    static void stopAll();
    static void pauseAll();
    static void resumeAll();
};

}  // namespace Sound
}  // namespace Library
