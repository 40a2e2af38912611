/*
 * Packs a run's replay into a compact byte string and reads it back. encode and decode walk the
 * same field order, so a change to one needs the matching change in the other. Touch frames are
 * stored as differences from the previous touch, and decode rebuilds them with a running sum. The
 * reader advances one shared position through the bytes; the first failed read ends decoding with
 * a reason, and bytes left over at the end count as damage.
 */
#include "App/Data/Replay.h"

namespace App {
namespace Data {

namespace {

constexpr char MARK = 'R';
constexpr char FORMAT = 1;
// A touch is one varint: its frame delta above three bits of kind, so that
// a delta under 16 frames takes one byte. The rare kinds share the last
// code and follow as a varint of their own.
constexpr int KIND_BITS = 3;
// Kinds 0 to 6 fit in the three bits directly. END is itself 7, so it too is written as this code
// followed by its own number.
constexpr uint64_t RARE_KIND = 7;

// Seven bits a byte, lowest first, with the high bit set on all but the last: 300 becomes AC 02.
// Zero still takes one byte.
void putVarint(std::string& out, uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7f) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

// Holds a reference, so the string must outlive the reader. A failed read may already have moved
// the position; callers give up instead of retrying.
class Reader {
public:
    explicit Reader(const std::string& bytes) : mBytes(bytes) {}

    bool varint(uint64_t& value) {
        value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (mAt >= mBytes.size()) return false;
            const uint8_t byte = static_cast<uint8_t>(mBytes[mAt++]);
            // The tenth byte may hold only the top bit.
            if (shift == 63 && byte > 1) return false;
            value |= static_cast<uint64_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0) return true;
        }
        return false;
    }

    bool bounded(uint64_t max, uint64_t& value) { return varint(value) && value <= max; }

    bool text(size_t max, std::string& out) {
        uint64_t size = 0;
        // The position never passes the end, so this subtraction cannot wrap; adding size to the
        // position instead would need its own overflow check.
        if (!bounded(max, size) || mBytes.size() - mAt < size) return false;
        out.assign(mBytes, mAt, static_cast<size_t>(size));
        mAt += static_cast<size_t>(size);
        return true;
    }

    bool fixed64(uint64_t& value) {
        if (mBytes.size() - mAt < 8) return false;
        value = 0;
        for (int i = 0; i < 8; ++i)
            value |= static_cast<uint64_t>(static_cast<uint8_t>(mBytes[mAt++])) << (8 * i);
        return true;
    }

    bool byte(char& out) {
        if (mAt >= mBytes.size()) return false;
        out = mBytes[mAt++];
        return true;
    }

    bool isAtEnd() const { return mAt == mBytes.size(); }

private:
    const std::string& mBytes;
    size_t mAt = 0;
};

}  // namespace

// Checks nothing itself: a version over VERSION_MAX, more than TOUCH_MAX touches or a negative
// number yields bytes that decode refuses.
std::string Replay::encode() const {
    std::string out;
    out.reserve(32 + version.size() + touches.size() * 2);
    out.push_back(MARK);
    out.push_back(FORMAT);
    putVarint(out, version.size());
    out += version;
    putVarint(out, seed);
    putVarint(out, static_cast<uint64_t>(gamerNumber));
    putVarint(out, static_cast<uint64_t>(heroId));
    putVarint(out, static_cast<uint64_t>(startStage));
    putVarint(out, widthBits);
    putVarint(out, touches.size());
    uint32_t last = 0;
    for (const Touch& touch : touches) {
        const uint64_t kind = static_cast<uint64_t>(touch.kind);
        const uint64_t code = kind < RARE_KIND ? kind : RARE_KIND;
        // An ATTACK 5 frames after the last touch is 5 * 8 + 1 = 41, one byte. A RESIZE 2 frames
        // on is 23, then 8, then the width bits. Touches must be in frame order, since the
        // unsigned difference would wrap otherwise.
        putVarint(out, (static_cast<uint64_t>(touch.frame - last) << KIND_BITS) | code);
        if (code == RARE_KIND) putVarint(out, kind);
        if (touch.kind == Kind::RESIZE) putVarint(out, touch.value);
        last = touch.frame;
    }
    // Stored as the distance from the last touch, so frames must not be below that touch's frame.
    putVarint(out, frames - last);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((check >> (8 * i)) & 0xff));
    return out;
}

bool Replay::decode(const std::string& bytes, Replay& replay, std::string& error) {
    // Fields are filled in as they are read, so after a false return the replay may be partly set.
    replay = Replay();
    Reader reader(bytes);
    char mark = 0;
    char format = 0;
    if (!reader.byte(mark) || mark != MARK || !reader.byte(format)) {
        error = "not a replay";
        return false;
    }
    if (format != FORMAT) {
        error = "unknown replay format";
        return false;
    }
    // Read as 64 bits and bounded first, so that the narrowing casts below lose nothing.
    uint64_t seed = 0, gamer = 0, hero = 0, stage = 0, width = 0, count = 0;
    if (!reader.text(VERSION_MAX, replay.version) || !reader.bounded(UINT32_MAX, seed) ||
        !reader.bounded(INT64_MAX, gamer) || !reader.bounded(INT32_MAX, hero) ||
        !reader.bounded(INT32_MAX, stage) || !reader.bounded(UINT32_MAX, width) ||
        !reader.bounded(TOUCH_MAX, count)) {
        error = "damaged header";
        return false;
    }
    replay.seed = static_cast<uint32_t>(seed);
    replay.gamerNumber = static_cast<int64_t>(gamer);
    replay.heroId = static_cast<int>(hero);
    replay.startStage = static_cast<int>(stage);
    replay.widthBits = static_cast<uint32_t>(width);
    // Each touch takes a byte at least: a count past the bytes is damage,
    // found before anything is reserved for it.
    if (count > bytes.size()) {
        error = "damaged touches";
        return false;
    }
    replay.touches.reserve(static_cast<size_t>(count));
    uint64_t frame = 0;
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t packed = 0;
        if (!reader.varint(packed)) {
            error = "damaged touches";
            return false;
        }
        Touch touch;
        uint64_t kind = packed & ((1u << KIND_BITS) - 1);
        // The sum cannot wrap: frame is at most UINT32_MAX here and the shifted delta is below
        // 2^61.
        frame += packed >> KIND_BITS;
        // A rare kind written in place of a common one is damage too: every
        // replay has one form.
        if (kind == RARE_KIND && (!reader.varint(kind) || kind < RARE_KIND)) {
            error = "damaged touches";
            return false;
        }
        // Checked before the casts, so that no Kind outside the enum and no shortened frame gets
        // into the list.
        if (kind >= static_cast<uint64_t>(KIND_COUNT) || frame > UINT32_MAX) {
            error = "damaged touches";
            return false;
        }
        touch.frame = static_cast<uint32_t>(frame);
        touch.kind = static_cast<Kind>(kind);
        uint64_t value = 0;
        if (touch.kind == Kind::RESIZE && !reader.bounded(UINT32_MAX, value)) {
            error = "damaged touches";
            return false;
        }
        touch.value = static_cast<uint32_t>(value);
        replay.touches.push_back(touch);
    }
    uint64_t rest = 0;
    if (!reader.varint(rest) || frame + rest > UINT32_MAX || !reader.fixed64(replay.check) ||
        !reader.isAtEnd()) {
        error = "damaged end";
        return false;
    }
    replay.frames = static_cast<uint32_t>(frame + rest);
    return true;
}

// Takes the number's eight bytes lowest first, xor before multiply. The unsigned product wraps by
// design. Changing any of this makes the digests of existing replays no longer match.
uint64_t Replay::startCheck(int64_t gamerNumber) {
    // FNV-1a's offset, then the player's number folded in as the steps' values are.
    uint64_t check = 0xcbf29ce484222325ULL;
    for (int i = 0; i < 8; ++i) {
        check ^= (static_cast<uint64_t>(gamerNumber) >> (8 * i)) & 0xffu;
        check *= 0x100000001b3ULL;
    }
    return check;
}

}  // namespace Data
}  // namespace App
