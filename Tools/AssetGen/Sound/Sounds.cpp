/*
 * Synthesizes two looping pieces of music and nine short effects and hands their samples to the
 * package as Ogg files. A piece is data: tempo, melody and one chord per half bar, which
 * renderPiece turns into lead, echo, bass, arpeggio and drums on one looping Synth. Effects are
 * mixed by hand on buffers that do not loop. Each buffer is normalized after its last sound is
 * mixed in, so the volumes inside it only set the balance between its parts. Noise seeds are
 * fixed, so the noise is the same on each run.
 */
#include "AssetGen/Sound/Sounds.h"

#include <utility>
#include <vector>

#include "AssetGen/Package/Package.h"
#include "AssetGen/Sound/OggEncoder.h"
#include "AssetGen/Sound/Synth.h"

namespace AssetGen {

namespace {

const int SAMPLE_RATE = 44100;
const int REST = -1;

// Levels with headroom: the music's peak and the loudest effect's together
// stay below full scale; the effects keep their loudness to one another.
const float MUSIC_PEAK = 0.35f;
// Each effect multiplies this by its own factor, at most 0.8, so the loudest peaks at 0.48 and
// reaches 0.83 together with the music.
const float EFFECT_LEVEL = 0.6f;

// A melody as (MIDI note or REST, length in eighths).
using Melody = std::vector<std::pair<int, int>>;

// The chord lists run in step: chordMinor needs an entry for each entry of chordRoots. The roots
// alone set the length, so a melody that fills the piece has four eighths per root, 128 for 32
// roots.
struct Piece {
    float bpm;
    Melody melody;
    std::vector<int> chordRoots;  // one MIDI root per half bar
    std::vector<bool> chordMinor;
    bool isFourOnTheFloor;
};

void playMelody(Synth* synth, const Melody& melody, float eighth, const Voice& voice) {
    float t = 0.0f;
    for (const auto& [midi, length] : melody) {
        if (midi != REST) {
            // Sounding for 92 percent of the length leaves a gap, so repeated notes stay apart: at
            // 0.2 s per eighth, a two-eighth note sounds for 0.368 s and the next starts at 0.4 s.
            synth->note(t, eighth * length * 0.92f, midi, voice);
        }
        t += eighth * length;
    }
}

Synth renderPiece(const Piece& piece) {
    // Two eighths make a beat: 150 bpm gives 0.2 s per eighth, and 32 half bars of four eighths
    // last 25.6 s.
    float eighth = 60.0f / piece.bpm / 2.0f;
    int halfBars = static_cast<int>(piece.chordRoots.size());
    float seconds = eighth * 4 * halfBars;
    Synth synth(SAMPLE_RATE, seconds, true);

    Voice lead;
    lead.wave = Voice::SQUARE;
    lead.duty = 0.25f;
    lead.volume = 0.22f;
    lead.decay = 1.5f;
    lead.release = 0.04f;
    lead.vibrato = 0.08f;
    lead.cutoff = 3500.0f;
    playMelody(&synth, piece.melody, eighth, lead);
    // A quieter echo an eighth later widens the lead.
    Voice echo = lead;
    echo.volume = 0.07f;
    echo.wave = Voice::TRIANGLE;
    Melody delayed = piece.melody;
    // The leading rest makes the echo one eighth longer than the melody; the looping buffer
    // carries any overhang back to the start.
    delayed.insert(delayed.begin(), {REST, 1});
    playMelody(&synth, delayed, eighth, echo);

    Voice bass;
    bass.wave = Voice::TRIANGLE;
    bass.volume = 0.45f;
    bass.decay = 3.0f;
    bass.release = 0.03f;
    Voice arp;
    arp.wave = Voice::SQUARE;
    arp.duty = 0.5f;
    arp.volume = 0.06f;
    arp.decay = 6.0f;
    arp.cutoff = 2000.0f;
    for (int h = 0; h < halfBars; ++h) {
        float t0 = h * eighth * 4;
        int root = piece.chordRoots[h];
        // A minor third is 3 semitones above the root and a major third 4, while the fifth is 7 in
        // both.
        int third = root + (piece.chordMinor[h] ? 3 : 4);
        int fifth = root + 7;
        // Bass: root, root, fifth, octave on the eighths of a half bar.
        int bassNotes[4] = {root - 12, root - 12, fifth - 12, root};
        for (int i = 0; i < 4; ++i) {
            // Another octave down: root 57 gives the notes 33, 33, 40 and 45.
            synth.note(t0 + i * eighth, eighth * 0.9f, bassNotes[i] - 12, bass);
        }
        // An octave above the chord, up and back: a minor chord on 57 gives 69, 72, 76 and 72.
        int arpNotes[4] = {root + 12, third + 12, fifth + 12, third + 12};
        for (int i = 0; i < 4; ++i) {
            synth.note(t0 + i * eighth, eighth * 0.8f, arpNotes[i], arp);
        }
        // Drums.
        uint32_t seed = static_cast<uint32_t>(h * 16 + 1);
        synth.kick(t0, 0.5f);
        if (piece.isFourOnTheFloor) {
            synth.kick(t0 + 2 * eighth, 0.45f);
        }
        synth.snare(t0 + 2 * eighth, 0.16f, seed);
        for (int i = 0; i < 4; ++i) {
            // Off-beat hats are the louder ones. Their seeds run from h * 16 + 2 to h * 16 + 5,
            // just above the snare's, so no two noises of a piece share a seed.
            synth.hat(t0 + i * eighth, i % 2 == 0 ? 0.05f : 0.08f, seed + 1 + i);
        }
    }
    synth.normalize(MUSIC_PEAK);
    return synth;
}

// Marks a root as minor when its note number modulo 12 matches that of an entry in minorRoots, so
// the octave does not matter. The result has one flag per root, in the same order.
std::vector<bool> minorFlags(const std::vector<int>& roots, const std::vector<int>& minorRoots) {
    std::vector<bool> flags;
    for (int r : roots) {
        bool isMinor = false;
        for (int m : minorRoots) {
            isMinor = isMinor || (r % 12 == m % 12);
        }
        flags.push_back(isMinor);
    }
    return flags;
}

Synth titleMusic() {
    Piece piece;
    piece.bpm = 112.0f;
    piece.melody = {
        {76, 2}, {79, 1},   {76, 1}, {72, 2}, {74, 2},  // C
        {76, 2}, {81, 2},   {79, 2}, {76, 2},           // Am
        {77, 2}, {81, 1},   {77, 1}, {72, 2}, {77, 2},  // F
        {79, 6}, {REST, 2},                             // G
        {76, 1}, {79, 1},   {84, 2}, {83, 1}, {81, 1}, {79, 2}, {81, 2}, {79, 1},   {76, 1},
        {72, 2}, {76, 2},   {77, 2}, {81, 2}, {79, 2}, {71, 2}, {72, 6}, {REST, 2}, {81, 2},
        {81, 1}, {79, 1},   {77, 2}, {81, 2},           // F
        {83, 2}, {83, 1},   {81, 1}, {79, 2}, {83, 2},  // G
        {79, 2}, {76, 2},   {71, 2}, {76, 2},           // Em
        {84, 2}, {83, 1},   {81, 1}, {76, 4},           // Am
        {77, 1}, {79, 1},   {81, 2}, {84, 2}, {81, 2}, {83, 1}, {84, 1}, {86, 2},   {83, 2},
        {79, 2}, {84, 4},   {79, 2}, {76, 2}, {74, 2}, {76, 2}, {77, 2}, {79, 2},
    };
    // C Am F G C Am F G | F G Em Am F G C G, in half bars.
    int bars[16] = {60, 57, 53, 55, 60, 57, 53, 60, 53, 55, 52, 57, 53, 55, 60, 55};
    for (int i = 0; i < 16; ++i) {
        // Bar 6 is the one bar that changes chord halfway, from 53 to 55; the others repeat their
        // root.
        int second = (i == 6) ? 55 : bars[i];
        piece.chordRoots.push_back(bars[i]);
        piece.chordRoots.push_back(second);
    }
    piece.chordMinor = minorFlags(piece.chordRoots, {57, 52});
    piece.isFourOnTheFloor = false;
    return renderPiece(piece);
}

Synth actionMusic() {
    Piece piece;
    piece.bpm = 150.0f;
    piece.melody = {
        {69, 1}, {72, 1},   {76, 1}, {81, 1},   {79, 2}, {76, 2},  // Am
        {77, 1}, {76, 1},   {77, 1}, {81, 1},   {84, 2}, {81, 2},  // F
        {79, 2}, {74, 1},   {79, 1}, {83, 2},   {81, 1}, {79, 1},  // G
        {76, 6}, {REST, 2},                                        // Em
        {81, 1}, {81, 1},   {79, 1}, {81, 1},   {84, 2}, {81, 2}, {77, 1}, {79, 1}, {81, 1}, {77, 1},
        {72, 2}, {77, 2},   {74, 1}, {76, 1},   {77, 1}, {79, 1}, {83, 2}, {86, 2}, {88, 4}, {80, 4},  // E
        {79, 2}, {76, 1},   {79, 1}, {84, 2},   {79, 2},                                               // C
        {83, 2}, {79, 1},   {83, 1}, {86, 2},   {83, 2},                                               // G
        {84, 1}, {83, 1},   {81, 1}, {79, 1},   {81, 2}, {76, 2},                                      // Am
        {77, 2}, {81, 2},   {84, 4},                                                                   // F
        {86, 1}, {84, 1},   {81, 1}, {77, 1},   {74, 2}, {77, 2},                                      // Dm
        {76, 1}, {80, 1},   {83, 1}, {88, 1},   {86, 2}, {83, 2},                                      // E
        {81, 6}, {76, 2},                                                                              // Am
        {80, 2}, {83, 2},   {76, 2}, {REST, 2},                                                        // E
    };
    int bars[16] = {57, 53, 55, 52, 57, 53, 55, 52, 60, 55, 57, 53, 50, 52, 57, 52};
    for (int b : bars) {
        piece.chordRoots.push_back(b);
        piece.chordRoots.push_back(b);
    }
    piece.chordMinor.clear();
    // minorFlags does not fit here, because root 52 is minor in one bar and major in others.
    // Entries 6 and 7 both read bar 3, where 52 gets the minor third 55; in bars 7, 13 and 15 it
    // gets 56, the same note, octaves lower, as the melody's 80 in those bars.
    for (size_t i = 0; i < piece.chordRoots.size(); ++i) {
        int bar = static_cast<int>(i / 2);
        // Em in the first half, E major (the dominant) in the second half of the piece.
        bool isMinor = bars[bar] == 57 || bars[bar] == 50 || (bars[bar] == 52 && bar < 4);
        piece.chordMinor.push_back(isMinor);
    }
    piece.isFourOnTheFloor = true;
    return renderPiece(piece);
}

// Without looping, sound past the given length is cut off, so the length must cover the end of the
// last sound.
Synth effect(float seconds) { return Synth(SAMPLE_RATE, seconds, false); }

// Gives a fast attack and a short release; duty, vibrato and cutoff keep their defaults until the
// caller sets them.
Voice quick(Voice::Wave wave, float volume, float decay) {
    Voice v;
    v.wave = wave;
    v.volume = volume;
    v.decay = decay;
    v.attack = 0.003f;
    v.release = 0.03f;
    return v;
}

void writeEffects(Package* package) {
    {
        Synth s = effect(0.3f);
        s.noise(0.0f, 0.25f, 0.6f, 0.5f, 14.0f, 11);
        Voice v = quick(Voice::SAW, 0.35f, 10.0f);
        v.cutoff = 2500.0f;
        s.tone(0.0f, 0.22f, 900.0f, 180.0f, v);
        s.normalize(EFFECT_LEVEL * 0.8f);
        package->writeOgg("Sounds/ogg/se_attack.ogg", s.getSamples(), SAMPLE_RATE);
    }
    {
        Synth s = effect(0.25f);
        Voice v = quick(Voice::SQUARE, 0.4f, 4.0f);
        v.duty = 0.25f;
        v.cutoff = 4000.0f;
        s.tone(0.0f, 0.22f, 320.0f, 960.0f, v);
        s.normalize(EFFECT_LEVEL * 0.7f);
        package->writeOgg("Sounds/ogg/se_jump.ogg", s.getSamples(), SAMPLE_RATE);
    }
    {
        Synth s = effect(0.18f);
        Voice v = quick(Voice::SINE, 0.8f, 20.0f);
        s.tone(0.0f, 0.16f, 140.0f, 50.0f, v);
        s.noise(0.0f, 0.08f, 0.3f, 0.15f, 40.0f, 23);
        s.normalize(EFFECT_LEVEL * 0.75f);
        package->writeOgg("Sounds/ogg/se_land.ogg", s.getSamples(), SAMPLE_RATE);
    }
    {
        Synth s = effect(0.45f);
        Voice v = quick(Voice::SQUARE, 0.35f, 4.0f);
        v.vibrato = 1.5f;
        v.cutoff = 3000.0f;
        s.tone(0.0f, 0.4f, 420.0f, 90.0f, v);
        s.noise(0.0f, 0.2f, 0.35f, 0.4f, 12.0f, 37);
        s.normalize(EFFECT_LEVEL * 0.8f);
        package->writeOgg("Sounds/ogg/se_damage.ogg", s.getSamples(), SAMPLE_RATE);
    }
    {
        Synth s = effect(0.45f);
        Voice v = quick(Voice::SQUARE, 0.3f, 0.0f);
        v.duty = 0.5f;
        v.cutoff = 6000.0f;
        s.note(0.0f, 0.07f, 83, v);
        Voice tail = quick(Voice::SQUARE, 0.3f, 7.0f);
        tail.cutoff = 6000.0f;
        // The second note starts just as the first ends, five semitones higher, and decays, where
        // the first is held level until its release.
        s.note(0.07f, 0.36f, 88, tail);
        s.normalize(EFFECT_LEVEL * 0.7f);
        package->writeOgg("Sounds/ogg/se_coin.ogg", s.getSamples(), SAMPLE_RATE);
    }
    {
        Synth s = effect(1.0f);
        Voice v = quick(Voice::SAW, 0.3f, 0.0f);
        v.attack = 0.05f;
        v.release = 0.2f;
        v.cutoff = 3000.0f;
        s.tone(0.0f, 0.7f, 180.0f, 1200.0f, v);
        s.noise(0.0f, 0.7f, 0.25f, 0.3f, 1.0f, 41);
        Voice chord = quick(Voice::SQUARE, 0.18f, 3.0f);
        chord.duty = 0.25f;
        chord.cutoff = 5000.0f;
        for (int midi : {72, 76, 79, 84}) {
            // The chord enters at 0.62 s, while the sweep that ends at 0.7 s is fading, and it
            // ends together with the one-second buffer.
            s.note(0.62f, 0.38f, midi, chord);
        }
        s.normalize(EFFECT_LEVEL * 0.8f);
        package->writeOgg("Sounds/ogg/se_boost.ogg", s.getSamples(), SAMPLE_RATE);
    }
    {
        Synth s = effect(0.5f);
        Voice v = quick(Voice::SQUARE, 0.3f, 5.0f);
        v.duty = 0.25f;
        v.cutoff = 5000.0f;
        int notes[4] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i) {
            // Notes start every 0.07 s but the first three last 0.08 s, so each runs a little into
            // the next; the last one rings longer.
            s.note(i * 0.07f, i == 3 ? 0.22f : 0.08f, notes[i], v);
        }
        s.normalize(EFFECT_LEVEL * 0.7f);
        package->writeOgg("Sounds/ogg/se_speedup.ogg", s.getSamples(), SAMPLE_RATE);
    }
    {
        Synth s = effect(0.6f);
        Voice v = quick(Voice::TRIANGLE, 0.45f, 4.0f);
        int notes[4] = {72, 69, 65, 60};
        for (int i = 0; i < 4; ++i) {
            s.note(i * 0.1f, i == 3 ? 0.25f : 0.11f, notes[i], v);
        }
        Voice slide = quick(Voice::SQUARE, 0.12f, 3.0f);
        slide.cutoff = 1500.0f;
        s.tone(0.0f, 0.55f, 500.0f, 120.0f, slide);
        s.normalize(EFFECT_LEVEL * 0.7f);
        package->writeOgg("Sounds/ogg/se_speeddown.ogg", s.getSamples(), SAMPLE_RATE);
    }
    {
        Synth s = effect(0.4f);
        Voice v = quick(Voice::SINE, 0.4f, 8.0f);
        s.note(0.0f, 0.2f, 79, v);
        s.note(0.08f, 0.3f, 84, v);
        Voice shimmer = quick(Voice::TRIANGLE, 0.12f, 10.0f);
        // Sounds with the second note, a fifth above it and an octave above the first.
        s.note(0.08f, 0.3f, 91, shimmer);
        s.noise(0.0f, 0.12f, 0.08f, 0.9f, 30.0f, 53);
        s.normalize(EFFECT_LEVEL * 0.65f);
        package->writeOgg("Sounds/ogg/se_scene.ogg", s.getSamples(), SAMPLE_RATE);
    }
}

}  // namespace

void Sounds::write(Package* package) {
    // Each piece is rendered once and its samples are written twice, so both copies hold the same
    // music.
    Synth title = titleMusic();
    package->writeOgg("Sounds/ogg/bgm_main.ogg", title.getSamples(), SAMPLE_RATE);
    Synth action = actionMusic();
    package->writeOgg("Sounds/ogg/bgm_play.ogg", action.getSamples(), SAMPLE_RATE);
    // The web package takes these in place of the two above (Web/ mirrors the
    // package paths it replaces).
    package->writeOgg("Web/Sounds/ogg/bgm_main.ogg", title.getSamples(), SAMPLE_RATE,
                      OggEncoder::WEB_MUSIC_QUALITY);
    package->writeOgg("Web/Sounds/ogg/bgm_play.ogg", action.getSamples(), SAMPLE_RATE,
                      OggEncoder::WEB_MUSIC_QUALITY);
    writeEffects(package);
}

}  // namespace AssetGen
