#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/Audio/AudioBackend.h"

namespace Engine {

// A silent backend: sounds run on the frame clock for their length and end
// by themselves, so that the headless host and the tests see the same states
// and finish callbacks a player would hear. The length of an Ogg file comes
// from its pages; anything else lasts DEFAULT_DURATION.
class NullAudioBackend : public AudioBackend {
public:
    static constexpr float DEFAULT_DURATION = 1.0f;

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

    // Length in seconds of an Ogg Vorbis or Ogg Opus stream, from the
    // identification header of its first page and the granule position of
    // its last page; negative when the bytes are not such a stream.
    static float readOggDuration(const std::string& head, const std::string& tail);
    // The same for a file, reading only its first and last pages.
    static float readOggFileDuration(const std::string& fullPath);

    // Number of sounds started and not yet ended or stopped.
    int getVoiceCount() const;

private:
    struct Voice {
        int id = -1;
        float duration = DEFAULT_DURATION;
        float position = 0.0f;
        float volume = 1.0f;
        bool loop = false;
        bool paused = false;
    };
    Voice* findVoice(int audioId);
    const Voice* findVoice(int audioId) const;

    std::unordered_map<std::string, float> mDurations;
    // Slots are reused so that starting effects during a run does not grow it.
    std::vector<Voice> mVoices;
};

}  // namespace Engine
