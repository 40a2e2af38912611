#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Audio/AudioEngine.h"
#include "Engine/Audio/NullAudioBackend.h"

namespace TestSupport {

// The silent backend that also keeps a log of what was started and stopped,
// by the path relative to the resource root, so that a test can tell what a
// player would have heard.
class RecordingAudioBackend : public Engine::NullAudioBackend {
public:
    struct Event {
        bool isStart;
        int audioId;
        std::string path;
    };

    // Installs a fresh recorder into the audio engine and returns it (the
    // engine owns it).
    static RecordingAudioBackend* install(const std::string& resourceRoot) {
        auto backend = std::make_unique<RecordingAudioBackend>(resourceRoot);
        RecordingAudioBackend* pBackend = backend.get();
        Engine::AudioEngine::setBackend(std::move(backend));
        return pBackend;
    }

    explicit RecordingAudioBackend(std::string resourceRoot) : mRoot(std::move(resourceRoot)) {}

    bool start(int audioId, const std::string& fullPath, bool loop, float volume) override {
        mEvents.push_back({true, audioId, relative(fullPath)});
        return NullAudioBackend::start(audioId, fullPath, loop, volume);
    }
    void stop(int audioId) override {
        mEvents.push_back({false, audioId, pathOf(audioId)});
        NullAudioBackend::stop(audioId);
    }

    const std::vector<Event>& events() const { return mEvents; }
    void clear() { mEvents.clear(); }
    // Paths started, in order.
    std::vector<std::string> started() const {
        std::vector<std::string> paths;
        for (const Event& event : mEvents) {
            if (event.isStart) paths.push_back(event.path);
        }
        return paths;
    }
    int countStarts(const std::string& path) const {
        return static_cast<int>(std::count_if(mEvents.begin(), mEvents.end(),
                                              [&](const Event& e) { return e.isStart && e.path == path; }));
    }

private:
    std::string relative(const std::string& fullPath) const {
        std::string prefix = mRoot.empty() || mRoot.back() == '/' ? mRoot : mRoot + "/";
        return fullPath.compare(0, prefix.size(), prefix) == 0 ? fullPath.substr(prefix.size()) : fullPath;
    }
    std::string pathOf(int audioId) const {
        for (auto it = mEvents.rbegin(); it != mEvents.rend(); ++it) {
            if (it->isStart && it->audioId == audioId) return it->path;
        }
        return std::string();
    }

    std::string mRoot;
    std::vector<Event> mEvents;
};

}  // namespace TestSupport
