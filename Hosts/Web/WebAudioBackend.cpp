/*
 * Plays sounds through the browser's Web Audio: the C++ methods are thin calls into JavaScript
 * functions that share one state object, Module.webAudio, made by the constructor. Loading reads a
 * file's bytes at once, but they are decoded only when an audio context exists, which takes a
 * first touch, click or key. A started voice runs through its own gain node into a shared limiter.
 * Voices that finish by themselves put their ids in a list, which update hands to the engine;
 * voices that are stopped are not reported.
 */
#include "Hosts/Web/WebAudioBackend.h"

#include <emscripten.h>

namespace Hosts {

namespace {
// The sounds live in Module.webAudio: decoded buffers by path (null when the
// browser could not decode one), playing voices by id, ids that ended.
// clang-format off
EM_JS(void, audioInit, (), {
    const audio = Module.webAudio = {context: null, buffers: {}, decoding: {}, voices: {}, ended: []};
    const unlock = () => {
        if (!audio.context) {
            const Context = window.AudioContext || window.webkitAudioContext;
            // Without Web Audio the context stays null: loops then wait in silence and one-shots
            // end as soon as they start.
            if (!Context) return;
            audio.context = new Context();
            // Every voice goes through one limiter, so that many sounds
            // started in the same frames never clip: a hard, fast compressor
            // holding the sum under -1 dBFS.
            const limiter = audio.context.createDynamicsCompressor();
            limiter.threshold.value = -1;
            limiter.knee.value = 0;
            // At 20, a sum 20 dB over the threshold comes out only 1 dB over it; with the knee at
            // 0 this sets in right at the threshold.
            limiter.ratio.value = 20;
            limiter.attack.value = 0.002;
            limiter.release.value = 0.2;
            limiter.connect(audio.context.destination);
            audio.output = limiter;
            // Files loaded before the first input have only their bytes so far; their decoding
            // starts here.
            for (const path in audio.decoding) audio.decode(path);
        }
        if (audio.context.state === 'suspended') audio.context.resume();
    };
    for (const name of ['touchend', 'pointerup', 'mousedown', 'keydown']) {
        // Capturing lets the window see the input before any element can stop it. The listeners
        // stay, so a context suspended later is resumed by the next input.
        window.addEventListener(name, unlock, {capture: true});
    }
    audio.decode = path => {
        const bytes = audio.decoding[path];
        if (!bytes || !audio.context) return;
        delete audio.decoding[path];
        audio.context.decodeAudioData(bytes.buffer.slice(0)).then(
            buffer => {
                audio.buffers[path] = buffer;
                // Loops started before the output was unlocked begin now.
                for (const id in audio.voices) {
                    const voice = audio.voices[id];
                    // A voice with a source already sounds, and a second one would double it; a
                    // paused one must stay silent.
                    if (voice.path === path && !voice.source && !voice.paused) audio.begin(voice);
                }
            },
            () => { audio.buffers[path] = null; console.warn('sound not playable in this browser: ' + path); });
    };
    audio.begin = voice => {
        voice.gain = audio.context.createGain();
        voice.gain.gain.value = voice.volume;
        voice.gain.connect(audio.output);
        audio.play(voice, 0);
    };
    audio.play = (voice, offset) => {
        const buffer = audio.buffers[voice.path];
        if (!audio.context || !buffer) return false;
        const source = audio.context.createBufferSource();
        source.buffer = buffer;
        source.loop = voice.loop;
        source.connect(voice.gain);
        source.onended = () => {
            if (voice.source !== source) return;
            voice.source = null;
            if (!voice.paused) { delete audio.voices[voice.id]; audio.ended.push(voice.id); }
        };
        voice.source = source;
        voice.startedAt = audio.context.currentTime - offset;
        source.start(0, offset % buffer.duration);
        return true;
    };
});
// Returns 1 once the bytes are read, not once the sound can play. A path whose buffer is null, as
// undecodable, also counts as loaded and is not tried again.
EM_JS(int, audioLoad, (const char* path), {
    const audio = Module.webAudio;
    const name = UTF8ToString(path);
    if (name in audio.buffers || name in audio.decoding) return 1;
    let bytes;
    try { bytes = FS.readFile(name); } catch (e) { return 0; }
    audio.decoding[name] = bytes;
    audio.decode(name);
    return 1;
});
// Both tables must forget the path, since audioLoad takes a name found in either as loaded.
EM_JS(void, audioUnload, (const char* path), {
    const name = UTF8ToString(path);
    delete Module.webAudio.buffers[name];
    delete Module.webAudio.decoding[name];
});
EM_JS(void, audioUnloadAll, (), {
    Module.webAudio.buffers = {};
    Module.webAudio.decoding = {};
});
EM_JS(void, audioStart, (int id, const char* path, int loop, float volume), {
    const audio = Module.webAudio;
    const voice = {id: id, path: UTF8ToString(path), loop: !!loop, paused: false, source: null, offset: 0,
                   startedAt: 0, gain: null, volume: volume};
    audio.voices[id] = voice;
    if (!audio.context || !audio.buffers[voice.path]) {
        // Nothing can sound (output locked, still decoding or undecodable): a
        // loop waits silently, a one-shot ends at once.
        if (!voice.loop) { delete audio.voices[id]; audio.ended.push(id); }
        // A waiting loop stays in voices without source or gain, which is how audio.decode finds
        // it when its buffer arrives.
        return;
    }
    audio.begin(voice);
});
// The source is cleared before it is stopped, so that its onended sees a stranger and does not
// report the id as ended.
EM_JS(void, audioStop, (int id), {
    const voice = Module.webAudio.voices[id];
    if (!voice) return;
    delete Module.webAudio.voices[id];
    if (voice.source) { const s = voice.source; voice.source = null; s.stop(); }
});
EM_JS(void, audioPause, (int id), {
    const audio = Module.webAudio;
    const voice = audio.voices[id];
    if (!voice || voice.paused) return;
    voice.paused = true;
    if (voice.source && audio.context) {
        // startedAt is set back by the offset, so this is the time since the sound's beginning.
        // Started at 10 and paused at 12.5, the offset is 2.5; resumed at 20, startedAt becomes
        // 17.5. For a loop of 2 seconds, audio.play wraps 2.5 to 0.5.
        voice.offset = audio.context.currentTime - voice.startedAt;
        const s = voice.source; voice.source = null; s.stop();
    }
});
// A source node can start only once, so audio.play makes a new one at the kept offset, on the
// voice's existing gain.
EM_JS(void, audioResume, (int id), {
    const audio = Module.webAudio;
    const voice = audio.voices[id];
    if (!voice || !voice.paused) return;
    voice.paused = false;
    if (voice.gain) audio.play(voice, voice.offset);
});
// The value is kept on the voice too, as a waiting loop has no gain node until audio.begin reads
// it.
EM_JS(void, audioSetVolume, (int id, float volume), {
    const voice = Module.webAudio.voices[id];
    if (!voice) return;
    voice.volume = volume;
    if (voice.gain) voice.gain.gain.value = volume;
});
EM_JS(void, audioSetLoop, (int id, int loop), {
    const voice = Module.webAudio.voices[id];
    if (!voice) return;
    voice.loop = !!loop;
    if (voice.source) voice.source.loop = !!loop;
});
EM_JS(float, audioGetPosition, (int id), {
    const audio = Module.webAudio;
    const voice = audio.voices[id];
    if (!voice || !audio.context) return 0;
    if (voice.paused || !voice.source) return voice.offset;
    return audio.context.currentTime - voice.startedAt;
});
// A sounding voice is restarted at the new place; a paused one only keeps the offset for its
// resume. Returns 0 for an id that is unknown or has ended.
EM_JS(int, audioSetPosition, (int id, float seconds), {
    const audio = Module.webAudio;
    const voice = audio.voices[id];
    if (!voice) return 0;
    voice.offset = seconds;
    if (voice.source) { const s = voice.source; voice.source = null; s.stop(); audio.play(voice, seconds); }
    return 1;
});
// ids is a byte address, and HEAP32 counts in ints of four bytes, hence the shift: address 1024 is
// index 256. Ids beyond the capacity stay for the next call.
EM_JS(int, audioTakeEnded, (int* ids, int capacity), {
    const ended = Module.webAudio.ended;
    const count = Math.min(ended.length, capacity);
    for (let i = 0; i < count; ++i) HEAP32[(ids >> 2) + i] = ended[i];
    ended.splice(0, count);
    return count;
});
// clang-format on
}  // namespace

WebAudioBackend::WebAudioBackend() { audioInit(); }

WebAudioBackend::~WebAudioBackend() { audioUnloadAll(); }

bool WebAudioBackend::load(const std::string& fullPath, float& duration) {
    // Decoding ends after this returns, so the length is not known yet.
    duration = -1.0f;
    return audioLoad(fullPath.c_str()) != 0;
}

void WebAudioBackend::unload(const std::string& fullPath) { audioUnload(fullPath.c_str()); }

void WebAudioBackend::unloadAll() { audioUnloadAll(); }

// True even when nothing can sound: a one-shot's id then comes back through update, as after a
// normal end.
bool WebAudioBackend::start(int audioId, const std::string& fullPath, bool loop, float volume) {
    audioStart(audioId, fullPath.c_str(), loop ? 1 : 0, volume);
    return true;
}

void WebAudioBackend::stop(int audioId) { audioStop(audioId); }

void WebAudioBackend::pause(int audioId) { audioPause(audioId); }

void WebAudioBackend::resume(int audioId) { audioResume(audioId); }

void WebAudioBackend::setVolume(int audioId, float volume) { audioSetVolume(audioId, volume); }

void WebAudioBackend::setLoop(int audioId, bool loop) { audioSetLoop(audioId, loop ? 1 : 0); }

bool WebAudioBackend::setPosition(int audioId, float seconds) {
    return audioSetPosition(audioId, seconds) != 0;
}

float WebAudioBackend::getPosition(int audioId) const { return audioGetPosition(audioId); }

// Takes batches until none is left: 70 ended ids come as 32, 32 and 6, and the next call returns
// 0.
void WebAudioBackend::update(float, std::vector<int>& finishedIds) {
    int ids[32];
    int count = 0;
    while ((count = audioTakeEnded(ids, 32)) > 0) finishedIds.insert(finishedIds.end(), ids, ids + count);
}

}  // namespace Hosts
