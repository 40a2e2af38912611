/*
 * Checks the replay encoding from both ends. A fixed sample must come back from decode with the
 * compared fields unchanged and must stay small, a long run of touches must stay under a byte
 * limit, and altered, hand-built or shortened bytes must be refused with an error text. The tests
 * start from the same sample, so its values also fix the byte offsets used for the damaged copies.
 */
#include <gtest/gtest.h>

#include <string>

#include "App/Data/Replay.h"

namespace {

using App::Data::Replay;
using Kind = Replay::Kind;

// Touches run in frame order and may share a frame, as at 12 and 300, where their order in the
// list must survive. Only the resize carries a value.
Replay sample() {
    Replay replay;
    replay.version = "0123456789abcdef";
    replay.seed = 0xdeadbeef;
    replay.gamerNumber = 987654321;
    replay.heroId = 3;
    replay.startStage = 0;
    replay.widthBits = 0x44d50000;  // 1704.0f
    replay.touches = {{0, Kind::JUMP, 0},     {12, Kind::ATTACK, 0},           {12, Kind::JUMP, 0},
                      {300, Kind::PAUSE, 0},  {300, Kind::RESIZE, 0x44f00000}, {300, Kind::RESUME, 0},
                      {5000, Kind::BOOST, 0}, {9000, Kind::REVIVE, 0},         {9400, Kind::END, 0}};
    replay.frames = 9400;
    replay.check = 0x0123456789abcdefULL;
    return replay;
}

TEST(ReplayTest, EncodesToFewBytesAndReadsBackTheSame) {
    const Replay replay = sample();
    const std::string bytes = replay.encode();
    // A header of about 50 bytes (the digest and the version's 16 of them),
    // then a byte or two a touch, and the width of the resize.
    EXPECT_LE(bytes.size(), 50u + 2 * replay.touches.size() + 5u);
    Replay read;
    std::string error;
    ASSERT_TRUE(Replay::decode(bytes, read, error)) << error;
    EXPECT_EQ(read.version, replay.version);
    EXPECT_EQ(read.seed, replay.seed);
    EXPECT_EQ(read.gamerNumber, replay.gamerNumber);
    EXPECT_EQ(read.heroId, replay.heroId);
    EXPECT_EQ(read.widthBits, replay.widthBits);
    EXPECT_EQ(read.touches, replay.touches);
    EXPECT_EQ(read.frames, replay.frames);
    EXPECT_EQ(read.check, replay.check);
}

// A busy three-minute run: two touches a second, each a byte.
TEST(ReplayTest, ABusyThreeMinuteRunIsAFewHundredBytes) {
    Replay replay = sample();
    replay.touches.clear();
    // 5400 / 15 gives 360 touches, so the limit of 500 leaves 140 bytes for everything else; two
    // bytes a touch would already make 720.
    for (uint32_t frame = 0; frame < 5400; frame += 15) replay.touches.push_back({frame, Kind::ATTACK, 0});
    replay.frames = 5400;
    EXPECT_LT(replay.encode().size(), 500u);
}

TEST(ReplayTest, AnythingButAWholeReplayIsRefused) {
    const std::string whole = sample().encode();
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string otherFormat = whole;
    otherFormat[1] = 2;
    // The index is the sum of the encoded lengths before the first touch, 37 bytes. Sample values
    // that encode to another length would move it.
    std::string badKind = whole;
    // The first touch's byte: kind 15 is none.
    badKind[2 + 1 + 16 + 5 + 5 + 1 + 1 + 5 + 1] = 0x07;
    badKind.insert(2 + 1 + 16 + 5 + 5 + 1 + 1 + 5 + 1 + 1, 1, '\x0f');
    // The literals holding zero bytes are given their length, since a plain conversion would stop
    // at the first zero.
    const Case cases[] = {
        {"empty", ""},
        {"another mark", "X" + whole.substr(1)},
        {"another format", otherFormat},
        {"a byte more", whole + "x"},
        {"a kind that is none", badKind},
        {"a common kind written as a rare one",
         std::string("R\x01\x00\x01\x01\x01\x00\x00\x01\x07\x00\x00", 12) + std::string(8, '\0')},
        {"a varint past 64 bits", std::string("R\x01\x00", 3) + std::string(11, '\xff')},
        {"more touches than bytes", std::string("R\x01\x00\x01\x01\x01\x00\x00\xff\xff\x03", 11)},
    };
    for (const Case& c : cases) {
        Replay read;
        std::string error;
        EXPECT_FALSE(Replay::decode(c.bytes, read, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // Every cut short of the whole.
    for (size_t size = 0; size < whole.size(); ++size) {
        Replay read;
        std::string error;
        EXPECT_FALSE(Replay::decode(whole.substr(0, size), read, error)) << "cut at " << size;
    }
}

}  // namespace
