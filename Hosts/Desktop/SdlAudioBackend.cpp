#include "Hosts/Desktop/SdlAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace Hosts {

namespace {
constexpr int MIXER_CHANNELS = 32;
}

SdlAudioBackend* SdlAudioBackend::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(MIXER_CHANNELS);
    SdlAudioBackend* backend = new SdlAudioBackend();
    Mix_QuerySpec(&backend->mFrequency, &backend->mFormat, &backend->mChannels);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltChannel(-1);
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
    duration = static_cast<float>(chunk->alen) / static_cast<float>(mFrequency * mChannels * bytesPerSample);
    return true;
}

void SdlAudioBackend::unload(const std::string& fullPath) {
    auto it = mChunks.find(fullPath);
    if (it == mChunks.end()) return;
    // A chunk still playing must be stopped before it is freed.
    for (int c = 0; c < MIXER_CHANNELS; ++c) {
        if (Mix_GetChunk(c) == it->second && Mix_Playing(c)) Mix_HaltChannel(c);
    }
    Mix_FreeChunk(it->second);
    mChunks.erase(it);
}

void SdlAudioBackend::unloadAll() {
    Mix_HaltChannel(-1);
    for (auto& c : mChunks) Mix_FreeChunk(c.second);
    mChunks.clear();
    mPlaying.clear();
    mEndedIds.clear();
}

bool SdlAudioBackend::start(int audioId, const std::string& fullPath, bool loop, float volume) {
    float duration = 0.0f;
    if (!load(fullPath, duration)) return false;
    int channel = Mix_PlayChannel(-1, mChunks[fullPath], loop ? -1 : 0);
    if (channel < 0) return false;
    // The mixer only hands out a channel whose sound has ended; that sound
    // has not been reported yet, so the next update reports it.
    for (auto it = mPlaying.begin(); it != mPlaying.end();) {
        if (it->second.channel != channel) {
            ++it;
            continue;
        }
        mEndedIds.push_back(it->first);
        it = mPlaying.erase(it);
    }
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    mPlaying[audioId] = Playing{channel, 0.0f, duration, false, loop};
    return true;
}

void SdlAudioBackend::stop(int audioId) {
    auto it = mPlaying.find(audioId);
    if (it == mPlaying.end()) return;
    Mix_HaltChannel(it->second.channel);
    mPlaying.erase(it);
}

void SdlAudioBackend::pause(int audioId) {
    auto it = mPlaying.find(audioId);
    if (it == mPlaying.end()) return;
    Mix_Pause(it->second.channel);
    it->second.paused = true;
}

void SdlAudioBackend::resume(int audioId) {
    auto it = mPlaying.find(audioId);
    if (it == mPlaying.end()) return;
    Mix_Resume(it->second.channel);
    it->second.paused = false;
}

void SdlAudioBackend::setVolume(int audioId, float volume) {
    auto it = mPlaying.find(audioId);
    if (it == mPlaying.end()) return;
    Mix_Volume(it->second.channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlAudioBackend::setLoop(int audioId, bool loop) {
    // SDL_mixer fixes the loop count when a channel starts; the engine keeps
    // the flag and a later start uses it.
    auto it = mPlaying.find(audioId);
    if (it != mPlaying.end()) it->second.loop = loop;
}

bool SdlAudioBackend::setPosition(int audioId, float seconds) { return false; }

float SdlAudioBackend::getPosition(int audioId) const {
    auto it = mPlaying.find(audioId);
    return it == mPlaying.end() ? 0.0f : it->second.position;
}

void SdlAudioBackend::update(float dt, std::vector<int>& finishedIds) {
    finishedIds.insert(finishedIds.end(), mEndedIds.begin(), mEndedIds.end());
    mEndedIds.clear();
    for (auto it = mPlaying.begin(); it != mPlaying.end();) {
        Playing& p = it->second;
        if (!p.paused) {
            p.position += dt;
            if (p.loop && p.duration > 0.0f) p.position = std::fmod(p.position, p.duration);
        }
        if (!p.paused && !Mix_Playing(p.channel)) {
            finishedIds.push_back(it->first);
            it = mPlaying.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Hosts
