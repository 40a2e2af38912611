/*
 * Gives the game a thin layer over the engine's audio. play returns the id that the calls for a
 * single sound take, so the caller must keep it to stop or change the sound later.
 */
#include "Library/Sound/Utility.h"

#include "Engine/Audio/AudioEngine.h"

namespace Library {
namespace Sound {

using Engine::AudioEngine;

int Utility::play(const std::string& filePath, bool loop) {
    // Starts at volume 1.0; another level needs setVolume with the returned id.
    return AudioEngine::play2d(filePath, loop, 1.0f);
}

void Utility::stop(int audioId) { AudioEngine::stop(audioId); }

void Utility::pause(int audioId) { AudioEngine::pause(audioId); }

void Utility::resume(int audioId) { AudioEngine::resume(audioId); }

void Utility::preload(const std::string& filePath) {}

void Utility::setVolume(int audioId, float volume) { AudioEngine::setVolume(audioId, volume); }

float Utility::getDuration(int audioId) { return AudioEngine::getDuration(audioId); }

void Utility::setCurrent(int audioId, float time) { AudioEngine::setCurrentTime(audioId, time); }

void Utility::setLoop(int audioId, bool loop) { AudioEngine::setLoop(audioId, loop); }

void Utility::setEndCallback(int audioId, const EndCallback& callback) {
    AudioEngine::setFinishCallback(audioId, callback);
}

bool Utility::isPlaying(int audioId) {
    AudioEngine::AudioState state = AudioEngine::getState(audioId);
    // A sound still being prepared counts as playing, so a check right after play does not take it
    // for finished. A paused one does not count.
    return state == AudioEngine::AudioState::INITIALIZING || state == AudioEngine::AudioState::PLAYING;
}

void Utility::stopAll() { AudioEngine::stopAll(); }

void Utility::pauseAll() { AudioEngine::pauseAll(); }

void Utility::resumeAll() { AudioEngine::resumeAll(); }

}  // namespace Sound
}  // namespace Library
