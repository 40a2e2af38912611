#pragma once

#include "Engine/Audio/AudioBackend.h"

namespace Hosts {

// Sound over Web Audio. Files are decoded by the browser when loaded; the
// output starts at the first touch, click or key, as browsers require. A
// file the browser cannot decode plays as silence of no length: its id ends
// at the next frame, and the game goes on.
class WebAudioBackend : public Engine::AudioBackend {
public:
    WebAudioBackend();
    ~WebAudioBackend() override;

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
};

}  // namespace Hosts
