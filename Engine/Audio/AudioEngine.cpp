/*
 * Keeps the list of live sounds and forwards each operation to the installed backend. play2d
 * resolves the name, has the backend load and start the file, and only then records the sound in a
 * free slot; later calls find that slot by id. A scheduler timer drives update, which asks the
 * backend which sounds ended, frees their slots and runs their callbacks. All state sits in one
 * Mixer without a lock, so calls must come from the main thread. Stopping a sound frees its slot
 * without running its callback.
 */
#include "Engine/Audio/AudioEngine.h"

#include <algorithm>
#include <unordered_map>

#include "Engine/Audio/NullAudioBackend.h"
#include "Engine/Base/Log.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Scene/Director.h"

namespace Engine {

namespace {

// Made once: the scheduler takes its keys as strings, and every play asks
// for this one.
const std::string& clockKey() {
    static const std::string key = "Engine.AudioEngine.clock";
    return key;
}

// One slot of the mixer. filePath is the name the caller gave and is handed to the callback;
// fullPath is the resolved one, which uncache compares.
struct Sound {
    int id = AudioEngine::INVALID_AUDIO_ID;
    std::string filePath;
    std::string fullPath;
    bool loop = false;
    float volume = 1.0f;
    float duration = AudioEngine::TIME_UNKNOWN;
    AudioEngine::AudioState state = AudioEngine::AudioState::ERROR;
    AudioEngine::FinishCallback callback;
};

struct Mixer {
    std::unique_ptr<AudioBackend> backend;
    // Slots are reused; a free slot has the invalid id.
    std::vector<Sound> sounds;
    // Ids the backend reported in the current update; a member so that its memory is used again
    // each frame.
    std::vector<int> finished;
    int nextId = 0;
    // Files found for a name, kept while the root and the search paths stay
    // as they were, so that effects played in a run look nothing up again.
    std::string searchRoot;
    std::vector<std::string> searchPaths;
    std::unordered_map<std::string, std::string> fullPaths;
};

Mixer& mixer() {
    static Mixer instance;
    return instance;
}

// Creates the silent backend on first need, so installing null through setBackend simply leads
// back to it.
AudioBackend& backend() {
    Mixer& m = mixer();
    if (!m.backend) m.backend.reset(new NullAudioBackend());
    return *m.backend;
}

Sound* findSound(int audioId) {
    // Free slots hold -1, so without this test a lookup of the invalid id would return a free
    // slot.
    if (audioId < 0) return nullptr;
    for (Sound& sound : mixer().sounds) {
        if (sound.id == audioId) return &sound;
    }
    return nullptr;
}

// The reference points into the vector and holds only until the next slot is added.
Sound& freeSlot() {
    for (Sound& sound : mixer().sounds) {
        if (sound.id < 0) return sound;
    }
    mixer().sounds.emplace_back();
    return mixer().sounds.back();
}

// Frees the slot but leaves it in the vector, so loops over the sounds may call stop as they go.
// The path strings stay, and play2d assigns over them.
void release(Sound& sound) {
    sound.id = AudioEngine::INVALID_AUDIO_ID;
    sound.state = AudioEngine::AudioState::ERROR;
    sound.callback = nullptr;
}

// The clock is a timer of the director's scheduler, armed again whenever a
// sound starts, since a director reset drops every timer.
void armClock() {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // The key with a null target identifies the timer, so a second sound does not add a second
    // clock that would advance everything twice per frame.
    if (scheduler->isScheduled(clockKey(), nullptr)) return;
    scheduler->schedule([](float dt) { AudioEngine::update(dt); }, nullptr, 0.0f, -1, 0.0f, false,
                        clockKey());
}

// Empty when the file cannot be found; names not found are not kept, so a
// file that appears later is found then.
const std::string& resolve(const std::string& filePath) {
    static const std::string notFound;
    if (filePath.empty()) return notFound;
    FileUtils& files = FileUtils::getInstance();
    Mixer& m = mixer();
    // A changed root or search path can make the same name mean another file, so every kept result
    // is dropped.
    if (m.searchRoot != files.getResourceRoot() || m.searchPaths != files.getSearchPaths()) {
        m.fullPaths.clear();
        m.searchRoot = files.getResourceRoot();
        m.searchPaths = files.getSearchPaths();
    }
    auto found = m.fullPaths.find(filePath);
    if (found != m.fullPaths.end()) return found->second;
    std::string fullPath = files.fullPathForFilename(filePath);
    if (fullPath.empty()) return notFound;
    return m.fullPaths.emplace(filePath, std::move(fullPath)).first->second;
}

void forgetPaths() {
    Mixer& m = mixer();
    m.fullPaths.clear();
    m.searchRoot.clear();
    m.searchPaths.clear();
}

}  // namespace

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    Mixer& m = mixer();
    if (m.backend) {
        // The old backend must still be there to stop its sounds and unload its files, so the swap
        // comes last. nextId is kept, so ids of dropped sounds are not handed out again at once.
        for (Sound& sound : m.sounds) {
            if (sound.id >= 0) m.backend->stop(sound.id);
            release(sound);
        }
        m.backend->unloadAll();
    }
    m.backend = std::move(backend);
}

AudioBackend* AudioEngine::getBackend() { return &backend(); }

// Returns the new id, or INVALID_AUDIO_ID with a warning in the log when a step fails. The slot is
// taken only after the backend has started the sound, so a failure leaves nothing to undo.
int AudioEngine::play2d(const std::string& filePath, bool loop, float volume, const AudioProfile* profile) {
    const std::string& fullPath = resolve(filePath);
    if (fullPath.empty()) {
        Log::write(Log::Priority::WARN, Log::DEFAULT_TAG, "AudioEngine: file not found: %s",
                   filePath.c_str());
        return INVALID_AUDIO_ID;
    }
    float duration = TIME_UNKNOWN;
    if (!backend().load(fullPath, duration)) {
        Log::write(Log::Priority::WARN, Log::DEFAULT_TAG, "AudioEngine: cannot play: %s", filePath.c_str());
        return INVALID_AUDIO_ID;
    }
    volume = std::min(1.0f, std::max(0.0f, volume));
    // The id is used up only when start succeeds; after a failure the next play tries the same
    // one.
    int id = mixer().nextId;
    if (!backend().start(id, fullPath, loop, volume)) {
        Log::write(Log::Priority::WARN, Log::DEFAULT_TAG, "AudioEngine: cannot start: %s", filePath.c_str());
        return INVALID_AUDIO_ID;
    }
    // Ids keep growing, so that a stale id does not reach a newer sound.
    mixer().nextId = id == 0x7fffffff ? 0 : id + 1;
    Sound& sound = freeSlot();
    sound.id = id;
    sound.filePath.assign(filePath);
    sound.fullPath.assign(fullPath);
    sound.loop = loop;
    sound.volume = volume;
    // Any negative length from the backend becomes TIME_UNKNOWN, which setCurrentTime takes as no
    // upper limit.
    sound.duration = duration >= 0.0f ? duration : TIME_UNKNOWN;
    sound.state = AudioState::PLAYING;
    sound.callback = nullptr;
    armClock();
    return id;
}

void AudioEngine::setLoop(int audioId, bool loop) {
    Sound* sound = findSound(audioId);
    if (sound == nullptr || sound->loop == loop) return;
    sound->loop = loop;
    backend().setLoop(audioId, loop);
}

bool AudioEngine::isLoop(int audioId) {
    Sound* sound = findSound(audioId);
    return sound != nullptr && sound->loop;
}

void AudioEngine::setVolume(int audioId, float volume) {
    Sound* sound = findSound(audioId);
    if (sound == nullptr) return;
    // The clamped value is both stored and passed on, so getVolume reports what the backend was
    // given: 1.5 becomes 1.
    sound->volume = std::min(1.0f, std::max(0.0f, volume));
    backend().setVolume(audioId, sound->volume);
}

float AudioEngine::getVolume(int audioId) {
    Sound* sound = findSound(audioId);
    return sound != nullptr ? sound->volume : 0.0f;
}

void AudioEngine::pause(int audioId) {
    Sound* sound = findSound(audioId);
    if (sound == nullptr || sound->state == AudioState::PAUSED) return;
    sound->state = AudioState::PAUSED;
    backend().pause(audioId);
}

void AudioEngine::pauseAll() {
    for (Sound& sound : mixer().sounds) {
        // pause changes the state of a slot but not the vector, so this loop stays valid.
        if (sound.id >= 0 && sound.state != AudioState::PAUSED) pause(sound.id);
    }
}

void AudioEngine::resume(int audioId) {
    Sound* sound = findSound(audioId);
    if (sound == nullptr || sound->state != AudioState::PAUSED) return;
    sound->state = AudioState::PLAYING;
    backend().resume(audioId);
    // A director reset may have dropped the timer while the sound was paused; without it the sound
    // would not advance.
    armClock();
}

void AudioEngine::resumeAll() {
    for (Sound& sound : mixer().sounds) {
        if (sound.id >= 0 && sound.state == AudioState::PAUSED) resume(sound.id);
    }
}

void AudioEngine::stop(int audioId) {
    Sound* sound = findSound(audioId);
    if (sound == nullptr) return;
    // The backend is told first. release then drops the callback, so a stopped sound does not
    // report an end.
    backend().stop(audioId);
    release(*sound);
}

void AudioEngine::stopAll() {
    for (Sound& sound : mixer().sounds) {
        if (sound.id >= 0) stop(sound.id);
    }
}

bool AudioEngine::setCurrentTime(int audioId, float seconds) {
    Sound* sound = findSound(audioId);
    if (sound == nullptr || seconds < 0.0f) return false;
    // A position equal to the length is allowed. With a length of 2.5, 2.5 goes to the backend and
    // 3 is refused.
    if (sound->duration >= 0.0f && seconds > sound->duration) return false;
    return backend().setPosition(audioId, seconds);
}

float AudioEngine::getCurrentTime(int audioId) {
    if (findSound(audioId) == nullptr) return TIME_UNKNOWN;
    return backend().getPosition(audioId);
}

float AudioEngine::getDuration(int audioId) {
    Sound* sound = findSound(audioId);
    return sound != nullptr ? sound->duration : TIME_UNKNOWN;
}

AudioEngine::AudioState AudioEngine::getState(int audioId) {
    Sound* sound = findSound(audioId);
    return sound != nullptr ? sound->state : AudioState::ERROR;
}

// Replaces an earlier callback; an empty one removes it. Ends are handled only in update, so a
// callback set right after play2d is in time even for a very short sound.
void AudioEngine::setFinishCallback(int audioId, const FinishCallback& callback) {
    Sound* sound = findSound(audioId);
    if (sound != nullptr) sound->callback = callback;
}

// Runs the callback before returning, also when the file was not found or could not be loaded.
void AudioEngine::preload(const std::string& filePath, const std::function<void(bool)>& callback) {
    const std::string& fullPath = resolve(filePath);
    float duration = TIME_UNKNOWN;
    bool isLoaded = !fullPath.empty() && backend().load(fullPath, duration);
    if (callback) callback(isLoaded);
}

void AudioEngine::uncache(const std::string& filePath) {
    // A copy, since the erase below destroys the string that resolve refers to.
    std::string fullPath = resolve(filePath);
    if (fullPath.empty()) return;
    mixer().fullPaths.erase(filePath);
    // A sound cannot outlive the data it plays from.
    for (Sound& sound : mixer().sounds) {
        if (sound.id >= 0 && sound.fullPath == fullPath) stop(sound.id);
    }
    backend().unload(fullPath);
}

void AudioEngine::uncacheAll() {
    // Sounds stop before the data they play from is unloaded.
    stopAll();
    backend().unloadAll();
    forgetPaths();
}

void AudioEngine::getAudioInfos(std::vector<AudioInfo>& out) {
    out.clear();
    for (const Sound& sound : mixer().sounds) {
        if (sound.id >= 0) out.push_back({sound.id, sound.filePath, sound.state, sound.loop, sound.volume});
    }
    // Slots are reused, so their order says nothing about age; sorting by id gives the order of
    // starting until the ids wrap to 0.
    std::sort(out.begin(), out.end(), [](const AudioInfo& a, const AudioInfo& b) { return a.id < b.id; });
}

// Counts paused sounds too, since they keep their slot.
int AudioEngine::getPlayingAudioCount() {
    int count = 0;
    for (const Sound& sound : mixer().sounds) {
        if (sound.id >= 0) ++count;
    }
    return count;
}

void AudioEngine::update(float dt) {
    Mixer& m = mixer();
    m.finished.clear();
    backend().update(dt, m.finished);
    // Walk by index: a callback may start sounds, which may grow the lists.
    for (size_t i = 0; i < m.finished.size(); ++i) {
        Sound* sound = findSound(m.finished[i]);
        // A callback earlier in this loop may have stopped this sound; its own callback is then
        // not run.
        if (sound == nullptr) continue;
        int id = sound->id;
        if (!sound->callback) {
            release(*sound);
            continue;
        }
        // Callback and name are taken out and the slot freed before the call. Inside the callback
        // the id is thus already unknown, and a sound started there may take this very slot or
        // make the vector grow, which would leave the pointer dangling.
        FinishCallback callback = std::move(sound->callback);
        std::string filePath = sound->filePath;
        release(*sound);
        callback(id, filePath);
    }
}

void AudioEngine::end() {
    Mixer& m = mixer();
    // Uses the member and not backend(), which would create a silent backend just to shut it down.
    if (m.backend) {
        for (Sound& sound : m.sounds) {
            if (sound.id >= 0) m.backend->stop(sound.id);
        }
        m.backend->unloadAll();
    }
    m.sounds.clear();
    m.finished.clear();
    m.backend.reset();
    m.nextId = 0;
    forgetPaths();
    // Without this the timer would call update on the next frame and create a backend again.
    Director::getInstance()->getScheduler()->unschedule(clockKey(), nullptr);
}

}  // namespace Engine
