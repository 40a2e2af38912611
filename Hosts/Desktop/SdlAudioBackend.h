#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/Audio/AudioBackend.h"
#include "Engine/Audio/Limiter.h"

namespace Hosts {

// Sound through SDL_mixer: every file is decoded once into a chunk and played
// on a mixer channel; the mix goes through a limiter, so it never clips.
class SdlAudioBackend : public Engine::AudioBackend {
public:
    // Opens the audio device through the first of SDL's drivers that gives
    // one (only the one SDL_AUDIODRIVER names, when set); null when none does,
    // with what each said (the game then stays silent on the engine's null
    // backend).
    static SdlAudioBackend* open(std::string& error);
    // The drivers open tries, in order: the requested one alone, or every
    // available one except those that play into nothing or into a file.
    static std::vector<std::string> driversToTry(const std::string& requested,
                                                 const std::vector<std::string>& available);
    const std::string& getDriverName() const { return mDriverName; }
    ~SdlAudioBackend() override;

    bool load(const std::string& fullPath, float& duration) override;
    void unload(const std::string& fullPath) override;
    void unloadAll() override;
    bool start(int audioId, const std::string& fullPath, bool loop, float volume) override;
    void stop(int audioId) override;
    void pause(int audioId) override;
    void resume(int audioId) override;
    void setVolume(int audioId, float volume) override;
    void setLoop(int audioId, bool loop) override;
    bool setPosition(int audioId, float seconds) override;
    float getPosition(int audioId) const override;
    void update(float dt, std::vector<int>& finishedIds) override;

private:
    static constexpr int MIXER_CHANNELS = 32;
    std::string mDriverName;
    // What plays on one mixer channel; a free channel has no audio id.
    struct Playing {
        int audioId = -1;
        int channel = -1;
        float position = 0.0f;
        float duration = 0.0f;
        bool paused = false;
        bool loop = false;
    };

    SdlAudioBackend() = default;
    void startLimiter();
    Playing* find(int audioId);
    const Playing* find(int audioId) const;

    std::unordered_map<std::string, Mix_Chunk*> mChunks;
    // One entry per channel, so that starting a sound allocates nothing.
    std::array<Playing, MIXER_CHANNELS> mPlaying;
    // Sounds that ended unseen before their channel was taken again.
    std::vector<int> mEndedIds;
    int mFrequency = 44100;
    int mChannels = 2;
    Uint16 mFormat = AUDIO_S16SYS;
    // Runs on the mixer's thread, from the post-mix hook only.
    std::unique_ptr<Engine::Limiter> mpLimiter;
};

}  // namespace Hosts
