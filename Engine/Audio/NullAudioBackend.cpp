/*
 * Simulates playback by adding frame time to the position of each voice, without making any sound.
 * load works out a length per file and keeps it by path, start copies that length into a voice,
 * and update moves the voices on and reports those that reach their end. For Ogg files the length
 * is computed from the first and last pages, without decoding audio. A voice with a negative id is
 * a free slot.
 */
#include "Engine/Audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace Engine {

namespace {

// An Ogg page is at most 27 + 255 + 255 * 255 bytes long.
constexpr size_t MAX_OGG_PAGE = 27 + 255 + 255 * 255;
// Size of the fixed part of a page header; the segment table follows it.
constexpr size_t OGG_HEADER = 27;

// Puts the value together byte by byte, so it does not depend on the byte order or alignment rules
// of the host.
uint32_t readLe32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

int64_t readLe64(const unsigned char* p) {
    uint64_t low = readLe32(p);
    uint64_t high = readLe32(p + 4);
    return static_cast<int64_t>(low | (high << 32));
}

// Requires a whole fixed header within the bytes, so callers may read the fields up to offset + 26
// without further checks. The byte after the capture pattern is the format version, which must be
// 0.
bool isPageAt(const std::string& bytes, size_t offset) {
    return offset + OGG_HEADER <= bytes.size() && bytes.compare(offset, 4, "OggS") == 0 &&
           bytes[offset + 4] == 0;
}

}  // namespace

// Divides the last granule position by the sample rate. A Vorbis stream at 44100 Hz that ends at
// granule 88200 lasts 2 s.
float NullAudioBackend::readOggDuration(const std::string& head, const std::string& tail) {
    if (!isPageAt(head, 0)) return -1.0f;
    const unsigned char* page = reinterpret_cast<const unsigned char*>(head.data());
    uint32_t serial = readLe32(page + 14);
    size_t segments = page[26];
    // Byte 26 counts the entries of the segment table, and the first packet starts behind it: with
    // one segment, at byte 28.
    size_t packet = OGG_HEADER + segments;
    if (packet > head.size()) return -1.0f;

    // Samples per second of the granule positions, and samples to skip.
    double rate = 0.0;
    int64_t preSkip = 0;
    const unsigned char* p = page + packet;
    size_t left = head.size() - packet;
    if (left >= 16 && p[0] == 1 && std::memcmp(p + 1, "vorbis", 6) == 0) {
        // The rate follows the packet type, the name, a 4-byte version and the channel count: 1 +
        // 6 + 4 + 1 = 12.
        rate = readLe32(p + 12);
    } else if (left >= 12 && std::memcmp(p, "OpusHead", 8) == 0) {
        // Opus counts granules at 48 kHz whatever the input rate was. The pre-skip samples are
        // counted but not played: (96312 - 312) / 48000 is 2 s.
        rate = 48000.0;
        preSkip = static_cast<int64_t>(p[10]) | (static_cast<int64_t>(p[11]) << 8);
    }
    if (rate <= 0.0) return -1.0f;

    // The last page of the stream carries the total of samples.
    for (size_t offset = tail.size() >= OGG_HEADER ? tail.size() - OGG_HEADER + 1 : 0; offset-- > 0;) {
        if (!isPageAt(tail, offset)) continue;
        const unsigned char* last = reinterpret_cast<const unsigned char*>(tail.data()) + offset;
        // Other streams may be interleaved in the file; the serial number picks out the one whose
        // header was read.
        if (readLe32(last + 14) != serial) continue;
        int64_t granule = readLe64(last + 6);
        // Header pages carry 0; -1 marks a page where no packet ends.
        if (granule <= 0) continue;
        int64_t samples = granule - preSkip;
        return samples > 0 ? static_cast<float>(static_cast<double>(samples) / rate) : 0.0f;
    }
    return -1.0f;
}

float NullAudioBackend::readOggFileDuration(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return -1.0f;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size <= 0) return -1.0f;
    size_t headSize = static_cast<size_t>(std::min<std::streamoff>(size, 4096));
    // The tail is as long as the largest page, so the start of the last page lies within it. In a
    // small file head and tail overlap, which does no harm as both are only read.
    size_t tailSize =
        static_cast<size_t>(std::min<std::streamoff>(size, static_cast<std::streamoff>(MAX_OGG_PAGE)));
    std::string head(headSize, '\0');
    std::string tail(tailSize, '\0');
    in.seekg(0);
    in.read(&head[0], static_cast<std::streamsize>(headSize));
    in.seekg(size - static_cast<std::streamoff>(tailSize));
    in.read(&tail[0], static_cast<std::streamsize>(tailSize));
    // A failed seek or a short read also ends up here, so half-filled buffers are not parsed.
    if (!in) return -1.0f;
    return readOggDuration(head, tail);
}

// A file seen before is answered from mDurations without being opened. One that opens but yields
// no Ogg length still loads, with the default length; only one that cannot be opened fails.
bool NullAudioBackend::load(const std::string& fullPath, float& duration) {
    auto found = mDurations.find(fullPath);
    if (found != mDurations.end()) {
        duration = found->second;
        return true;
    }
    std::ifstream probe(fullPath, std::ios::binary);
    if (!probe) return false;
    float length = readOggFileDuration(fullPath);
    duration = length >= 0.0f ? length : DEFAULT_DURATION;
    mDurations.emplace(fullPath, duration);
    return true;
}

void NullAudioBackend::unload(const std::string& fullPath) { mDurations.erase(fullPath); }

void NullAudioBackend::unloadAll() { mDurations.clear(); }

bool NullAudioBackend::start(int audioId, const std::string& fullPath, bool loop, float volume) {
    float duration = DEFAULT_DURATION;
    // Brings back the length if the file was unloaded or not loaded before.
    if (!load(fullPath, duration)) return false;
    Voice* slot = nullptr;
    for (Voice& voice : mVoices) {
        if (voice.id < 0) {
            slot = &voice;
            break;
        }
    }
    if (slot == nullptr) {
        mVoices.emplace_back();
        slot = &mVoices.back();
    }
    *slot = Voice();
    slot->id = audioId;
    slot->duration = duration;
    slot->loop = loop;
    slot->volume = volume;
    return true;
}

NullAudioBackend::Voice* NullAudioBackend::findVoice(int audioId) {
    // Free slots hold -1 and must not match.
    if (audioId < 0) return nullptr;
    for (Voice& voice : mVoices) {
        if (voice.id == audioId) return &voice;
    }
    return nullptr;
}

const NullAudioBackend::Voice* NullAudioBackend::findVoice(int audioId) const {
    // The lookup itself changes nothing, so the const version can share it.
    return const_cast<NullAudioBackend*>(this)->findVoice(audioId);
}

void NullAudioBackend::stop(int audioId) {
    if (Voice* voice = findVoice(audioId)) voice->id = -1;
}

void NullAudioBackend::pause(int audioId) {
    if (Voice* voice = findVoice(audioId)) voice->paused = true;
}

void NullAudioBackend::resume(int audioId) {
    if (Voice* voice = findVoice(audioId)) voice->paused = false;
}

void NullAudioBackend::setVolume(int audioId, float volume) {
    if (Voice* voice = findVoice(audioId)) voice->volume = volume;
}

void NullAudioBackend::setLoop(int audioId, bool loop) {
    if (Voice* voice = findVoice(audioId)) voice->loop = loop;
}

bool NullAudioBackend::setPosition(int audioId, float seconds) {
    Voice* voice = findVoice(audioId);
    if (voice == nullptr || seconds < 0.0f || seconds > voice->duration) return false;
    voice->position = seconds;
    return true;
}

float NullAudioBackend::getPosition(int audioId) const {
    const Voice* voice = findVoice(audioId);
    return voice != nullptr ? voice->position : 0.0f;
}

// Reports each ended voice once, as its slot is freed in the same step. Paused voices keep their
// position.
void NullAudioBackend::update(float dt, std::vector<int>& finishedIds) {
    for (Voice& voice : mVoices) {
        if (voice.id < 0 || voice.paused) continue;
        voice.position += dt;
        if (voice.position < voice.duration) continue;
        // Wrapping keeps the overshoot: 0.9 + 0.25 in a loop of 1 s goes on at 0.15. A length of 0
        // cannot be wrapped, as fmod would give NaN, so such a voice ends even when looping.
        if (voice.loop && voice.duration > 0.0f) {
            voice.position = std::fmod(voice.position, voice.duration);
            continue;
        }
        finishedIds.push_back(voice.id);
        voice.id = -1;
    }
}

int NullAudioBackend::getVoiceCount() const {
    int count = 0;
    for (const Voice& voice : mVoices) {
        if (voice.id >= 0) ++count;
    }
    return count;
}

}  // namespace Engine
