#include "Hosts/Desktop/SdlAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace Hosts {

namespace {
// Each sound is mixed at a quarter of its level, so that a burst of them has
// room in 16 bits; the limiter raises the sum back and holds it under
// -1 dBFS.
constexpr float MIX_HEADROOM = 0.25f;
constexpr float LIMIT_CEILING = 0.89f;
constexpr float LIMIT_RELEASE_SECONDS = 0.2f;

int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_HEADROOM * MIX_MAX_VOLUME));
}
}  // namespace

std::vector<std::string> SdlAudioBackend::driversToTry(const std::string& requested,
                                                       const std::vector<std::string>& available) {
    // A requested driver is tried alone, even if it is dummy, disk or not in the available list.
    if (!requested.empty()) return {requested};
    std::vector<std::string> drivers;
    for (const std::string& name : available) {
        if (name != "dummy" && name != "disk") drivers.push_back(name);
    }
    return drivers;
}

SdlAudioBackend* SdlAudioBackend::open(std::string& error) {
    std::vector<std::string> available;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) available.emplace_back(SDL_GetAudioDriver(i));
    const char* requested = SDL_getenv("SDL_AUDIODRIVER");
    // SDL alone stops at the first driver that starts, even when it then
    // has no device to open (a sound server that is not running): each one
    // is tried here up to an open device.
    std::string tried;
    for (const std::string& name : driversToTry(requested != nullptr ? requested : "", available)) {
        std::string reason;
        SDL_SetHint(SDL_HINT_AUDIODRIVER, name.c_str());
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            reason = SDL_GetError();
        } else {
            Mix_Init(MIX_INIT_OGG);
            if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) {
                Mix_AllocateChannels(MIXER_CHANNELS);
                SdlAudioBackend* backend = new SdlAudioBackend();
                Mix_QuerySpec(&backend->mFrequency, &backend->mFormat, &backend->mChannels);
                backend->startLimiter();
                const char* current = SDL_GetCurrentAudioDriver();
                backend->mDriverName = current != nullptr ? current : name;
                return backend;
            }
            reason = Mix_GetError();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        tried += (tried.empty() ? "" : "; ") + name + ": " + reason;
    }
    SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
    error = tried.empty() ? "SDL has no sound driver" : "tried " + tried;
    return nullptr;
}

void SdlAudioBackend::startLimiter() {
    mpLimiter = std::make_unique<Engine::Limiter>(1.0f / MIX_HEADROOM, LIMIT_CEILING, mFrequency,
                                                  LIMIT_RELEASE_SECONDS);
    // The mixer was opened for signed 16-bit samples in the machine's order.
    Mix_SetPostMix(
        [](void* backend, Uint8* stream, int bytes) {
            auto* self = static_cast<SdlAudioBackend*>(backend);
            const size_t channels = static_cast<size_t>(std::max(self->mChannels, 1));
            self->mpLimiter->process(reinterpret_cast<int16_t*>(stream),
                                     static_cast<size_t>(bytes) / (sizeof(int16_t) * channels),
                                     static_cast<int>(channels));
        },
        this);
}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    unloadAll();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::load(const std::string& fullPath, float& duration) {
    Mix_Chunk* chunk = nullptr;
    auto it = mChunks.find(fullPath);
    if (it != mChunks.end()) {
        chunk = it->second;
    } else {
        chunk = Mix_LoadWAV(fullPath.c_str());
        if (chunk == nullptr) return false;
        mChunks[fullPath] = chunk;
    }
    int bytesPerSample = SDL_AUDIO_BITSIZE(mFormat) / 8;
    // Length in bytes divided by bytes per second: at 44100 Hz, 2 channels and 2 bytes a sample
    // that is 176400, so 352800 bytes last 2 seconds.
    duration = static_cast<float>(chunk->alen) / static_cast<float>(mFrequency * mChannels * bytesPerSample);
    return true;
}

void SdlAudioBackend::unload(const std::string& fullPath) {
    auto it = mChunks.find(fullPath);
    if (it == mChunks.end()) return;
    // A chunk still playing must be stopped before it is freed.
    for (int c = 0; c < MIXER_CHANNELS; ++c) {
        // A channel can still name its last chunk after the sound has ended, hence the second
        // test. The slot is left as it is, so the next update reports the halted sound as finished
        // unless it was paused.
        if (Mix_GetChunk(c) == it->second && Mix_Playing(c)) Mix_HaltChannel(c);
    }
    Mix_FreeChunk(it->second);
    mChunks.erase(it);
}

void SdlAudioBackend::unloadAll() {
    Mix_HaltChannel(-1);
    for (auto& c : mChunks) Mix_FreeChunk(c.second);
    mChunks.clear();
    // Unlike unload, this forgets the sounds without reporting them as finished.
    for (Playing& p : mPlaying) p = Playing();
    mEndedIds.clear();
}

SdlAudioBackend::Playing* SdlAudioBackend::find(int audioId) {
    // Free slots carry the id -1. Without this test, -1 would find one of them, and stop would
    // then halt channel -1, which SDL_mixer takes as all channels.
    if (audioId < 0) return nullptr;
    for (Playing& p : mPlaying) {
        if (p.audioId == audioId) return &p;
    }
    return nullptr;
}

const SdlAudioBackend::Playing* SdlAudioBackend::find(int audioId) const {
    return const_cast<SdlAudioBackend*>(this)->find(audioId);
}

bool SdlAudioBackend::start(int audioId, const std::string& fullPath, bool loop, float volume) {
    float duration = 0.0f;
    if (!load(fullPath, duration)) return false;
    int channel = Mix_PlayChannel(-1, mChunks.find(fullPath)->second, loop ? -1 : 0);
    if (channel < 0 || channel >= MIXER_CHANNELS) {
        if (channel >= 0) Mix_HaltChannel(channel);
        return false;
    }
    // The mixer only hands out a channel whose sound has ended; that sound
    // has not been reported yet, so the next update reports it.
    Playing& p = mPlaying[static_cast<size_t>(channel)];
    if (p.audioId >= 0) mEndedIds.push_back(p.audioId);
    Mix_Volume(channel, mixerVolume(volume));
    p = Playing{audioId, channel, 0.0f, duration, false, loop};
    return true;
}

void SdlAudioBackend::stop(int audioId) {
    Playing* p = find(audioId);
    if (p == nullptr) return;
    Mix_HaltChannel(p->channel);
    *p = Playing();
}

void SdlAudioBackend::pause(int audioId) {
    Playing* p = find(audioId);
    if (p == nullptr) return;
    Mix_Pause(p->channel);
    // The flag makes update skip the slot, so the position stands still. The mixer still counts a
    // paused channel as playing and does not hand it out.
    p->paused = true;
}

void SdlAudioBackend::resume(int audioId) {
    Playing* p = find(audioId);
    if (p == nullptr) return;
    Mix_Resume(p->channel);
    p->paused = false;
}

void SdlAudioBackend::setVolume(int audioId, float volume) {
    Playing* p = find(audioId);
    if (p == nullptr) return;
    Mix_Volume(p->channel, mixerVolume(volume));
}

void SdlAudioBackend::setLoop(int audioId, bool loop) {
    // SDL_mixer fixes the loop count when a channel starts; the engine keeps
    // the flag and a later start uses it.
    if (Playing* p = find(audioId)) p->loop = loop;
}

// Seeking is not supported: the result is false and the position stays unchanged.
bool SdlAudioBackend::setPosition(int audioId, float seconds) { return false; }

float SdlAudioBackend::getPosition(int audioId) const {
    const Playing* p = find(audioId);
    return p == nullptr ? 0.0f : p->position;
}

void SdlAudioBackend::update(float dt, std::vector<int>& finishedIds) {
    finishedIds.insert(finishedIds.end(), mEndedIds.begin(), mEndedIds.end());
    mEndedIds.clear();
    for (Playing& p : mPlaying) {
        if (p.audioId < 0 || p.paused) continue;
        p.position += dt;
        // Wraps the position of a loop: 1.9 plus 0.2 in a sound of 2 seconds gives 0.1. The test
        // for a positive duration keeps fmod from returning NaN.
        if (p.loop && p.duration > 0.0f) p.position = std::fmod(p.position, p.duration);
        if (!Mix_Playing(p.channel)) {
            finishedIds.push_back(p.audioId);
            p = Playing();
        }
    }
}

}  // namespace Hosts
