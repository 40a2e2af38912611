#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Audio/AudioBackend.h"

namespace Engine {

// Plays sounds by audio id. A sound lives from play2d until it is stopped or
// reaches its end (looping sounds never do); after that its id is unknown
// and every call with it is ignored. The clock is the frame loop: sounds
// advance and finish callbacks run only while the director ticks. The null
// backend is in place until a host installs its own.
class AudioEngine {
public:
    enum class AudioState { ERROR = -1, INITIALIZING = 0, PLAYING = 1, PAUSED = 2 };

    // How a group of sounds is played; only the default profile exists.
    struct AudioProfile {
        std::string name;
        unsigned int maxInstances = 0;
        double minDelay = 0.0;
    };

    // Snapshot of one sound for hosts and scripts.
    struct AudioInfo {
        int id;
        std::string filePath;
        AudioState state;
        bool loop;
        float volume;
    };

    using FinishCallback = std::function<void(int audioId, const std::string& filePath)>;

    static constexpr int INVALID_AUDIO_ID = -1;
    static constexpr float TIME_UNKNOWN = -1.0f;

    // Installs the sound output (null: the silent backend). Sounds of the
    // old backend are dropped without their callbacks.
    static void setBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend* getBackend();

    // Starts a file found through FileUtils; INVALID_AUDIO_ID when the file
    // cannot be found or played.
    static int play2d(const std::string& filePath, bool loop = false, float volume = 1.0f,
                      const AudioProfile* profile = nullptr);

    static void setLoop(int audioId, bool loop);
    static bool isLoop(int audioId);
    // Volume in 0..1; values outside are clamped.
    static void setVolume(int audioId, float volume);
    static float getVolume(int audioId);
    static void pause(int audioId);
    static void pauseAll();
    static void resume(int audioId);
    static void resumeAll();
    static void stop(int audioId);
    static void stopAll();
    static bool setCurrentTime(int audioId, float seconds);
    static float getCurrentTime(int audioId);
    // Length in seconds; TIME_UNKNOWN for an unknown id or when the backend
    // cannot tell.
    static float getDuration(int audioId);
    static AudioState getState(int audioId);
    // Called once when the sound reaches its end by itself (not on stop).
    static void setFinishCallback(int audioId, const FinishCallback& callback);

    // Reads a file ahead so that its first play starts without delay; the
    // callback, if any, is told whether that worked.
    static void preload(const std::string& filePath, const std::function<void(bool)>& callback = nullptr);
    static void uncache(const std::string& filePath);
    static void uncacheAll();

    static void getAudioInfos(std::vector<AudioInfo>& out);
    // Number of sounds alive.
    static int getPlayingAudioCount();

    // One frame of the clock; the director's scheduler calls it.
    static void update(float dt);
    // Stops everything, drops the cache and the backend (process end,
    // between tests).
    static void end();
};

}  // namespace Engine
