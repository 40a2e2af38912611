#pragma once

#include <string>
#include <vector>

namespace Engine {

// What the audio engine asks of the sound output of a host. The engine keeps
// the ids, states, loop flags, volumes and finish callbacks; a backend only
// makes sound. Every call comes from the main thread; a backend whose output
// runs on a thread of its own reports sounds that ended through update.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Reads what the backend needs of a file before it can be started.
    // Returns false when the file cannot be played. duration is its length in
    // seconds, or a negative value when the backend cannot tell.
    virtual bool load(const std::string& fullPath, float& duration) = 0;
    // Drops what load kept of that file.
    virtual void unload(const std::string& fullPath) = 0;
    virtual void unloadAll() = 0;

    // Starts the loaded file under the given id; false when it cannot.
    virtual bool start(int audioId, const std::string& fullPath, bool loop, float volume) = 0;
    virtual void stop(int audioId) = 0;
    virtual void pause(int audioId) = 0;
    virtual void resume(int audioId) = 0;
    virtual void setVolume(int audioId, float volume) = 0;
    virtual void setLoop(int audioId, bool loop) = 0;
    // Play position in seconds.
    virtual bool setPosition(int audioId, float seconds) = 0;
    virtual float getPosition(int audioId) const = 0;

    // One frame of dt seconds (not called while the frame loop is stopped).
    // Appends the ids of the sounds that reached their end and stopped by
    // themselves since the last call.
    virtual void update(float dt, std::vector<int>& finishedIds) = 0;
};

}  // namespace Engine
