// Recipes of the game's sounds. Levels are set by ear: impacts loud and
// short, interface sounds soft, melodies in between.
#include "common/sounds.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/audio/synth.h"

namespace fy {

namespace {

using synth::Envelope;
using synth::Wave;

// Builds the game's sound clips in code and keeps them by name. Each recipe creates a Synth with a
// length and a seed, layers noise, tones and sweeps on it, then sets the level and builds the clip
// under its name. Note serves the tuneful recipes by turning a MIDI number into hertz, doubling
// every 12 steps: 69 gives 440 and 81 gives 880. The library's constructor runs the recipes and
// files the results; Shared makes that one library on its first call, and Get, Names and All only
// read it.
float Note(int midi) {
    return 440.f * std::pow(2.f, static_cast<float>(midi - 69) / 12.f);
}

AudioClipRef Gunshot() {
    Synth s(0.45f, 44100, 11);
    s.Noise(0, 0.05f, 1.0f, {0.0005f, 0.004f, 0.012f}, 0, 900);      // the crack
    s.Noise(0, 0.45f, 0.55f, {0.001f, 0.01f, 0.09f}, 2500, 0, 300);  // the report rolling off
    s.Sweep(0, 0.18f, 160, 45, 0.7f, {0.001f, 0.005f, 0.04f});       // the punch
    // Saturation changes the level, so Normalize has to follow it for 0.95 to hold in the finished
    // clip.
    return s.Saturate(1.8f).Normalize(0.95f).Build("gunshot");
}

AudioClipRef Explosion() {
    Synth s(1.6f, 44100, 23);
    s.Noise(0, 1.6f, 1.0f, {0.004f, 0.05f, 0.35f}, 1200, 0, 100);
    s.Sweep(0, 1.0f, 90, 28, 0.9f, {0.003f, 0.05f, 0.25f});
    s.Saturate(2.2f).LowPass(500);  // a second pole: deep, not hissing
    // Added after the saturation and the low-pass, so neither acts on it; placed above them, its
    // high frequencies would be dulled with the rest.
    s.Noise(0, 0.06f, 0.35f, {0.0005f, 0.005f, 0.015f}, 3000, 300);  // the first shock
    return s.Normalize(0.95f).Build("explosion");
}

AudioClipRef Stab() {
    Synth s(0.35f, 44100, 37);
    s.Noise(0, 0.09f, 0.8f, {0.01f, 0.0f, 0.03f}, 7000, 2000, 2500);  // the swish
    // The two ringing tones stand at a ratio of about 1.51, not a whole number, so they don't
    // merge into one musical note. Both start at 0.03 s, under the swish, and end at 0.33 s,
    // inside the 0.35 s clip.
    s.Tone(0.03f, 0.3f, 2450, 0.25f, {0.001f, 0, 0.06f});             // steel ringing
    s.Tone(0.03f, 0.3f, 3710, 0.15f, {0.001f, 0, 0.04f});
    s.Sweep(0.03f, 0.12f, 220, 90, 0.5f, {0.001f, 0, 0.03f});  // into flesh
    return s.Normalize(0.85f).Build("stab");
}

AudioClipRef Squish() {
    Synth s(0.4f, 44100, 41);
    s.Noise(0, 0.4f, 0.9f, {0.005f, 0.02f, 0.09f}, 1400, 80, 200);
    s.Sweep(0, 0.25f, 420, 110, 0.6f, {0.003f, 0.01f, 0.06f}, Wave::Triangle);
    return s.Normalize(0.85f).Build("squish");
}

AudioClipRef Thud() {
    Synth s(0.35f, 44100, 53);
    s.Sweep(0, 0.35f, 110, 50, 1.0f, {0.001f, 0.005f, 0.07f});
    s.Noise(0, 0.05f, 0.5f, {0.0005f, 0, 0.012f}, 900);
    return s.Saturate(1.4f).Normalize(0.9f).Build("thud");
}

// A throaty falling voice from `from` to `to` Hz over `seconds`: a buzzy
// source, darkened by noise breath. Three voices give a dying ragdoll some
// variety.
AudioClipRef Groan(const char* name, float seconds, float from, float to, uint32_t seed) {
    Synth s(seconds, 44100, seed);
    // The inner envelope times scale with the length, so a short groan keeps the shape of a long
    // one: at 0.8 s they are 0.24 and 0.28 s.
    s.Sweep(0, seconds, from, to, 0.55f, {0.09f, 0.3f * seconds, 0.35f * seconds}, Wave::Saw);
    // The same fall an octave higher: a voice from 150 to 85 Hz gets an overtone from 300 to 170
    // Hz.
    s.Sweep(0, seconds, 2 * from, 2 * to, 0.2f, {0.09f, 0.3f * seconds, 0.3f * seconds},
            Wave::Triangle);
    s.Noise(0, seconds, 0.25f, {0.1f, 0.3f * seconds, 0.3f * seconds}, 700, 150);
    // A low-pass over the mix takes the saw's fizz off: a throat, not a buzzer.
    return s.LowPass(900).Normalize(0.8f).Build(name);
}

AudioClipRef Click() {
    Synth s(0.06f, 44100, 71);
    s.Tone(0, 0.06f, 1800, 0.7f, {0.0005f, 0, 0.008f});
    s.Noise(0, 0.01f, 0.4f, {0.0002f, 0, 0.002f}, 0, 3000);
    return s.Normalize(0.6f).Build("click");
}

// Plays `notes` (MIDI numbers, 0 = rest) of `beat` seconds each.
AudioClipRef Melody(const char* name, const std::vector<int>& notes, float beat, Wave wave,
                    uint32_t seed) {
    // The last note starts one beat before the end of the notes and lasts a beat plus 0.3 s, so
    // the extra 0.4 s holds its tail with 0.1 s to spare. Thirteen notes of 0.14 s make a clip of
    // 2.22 s.
    float length = beat * static_cast<float>(notes.size()) + 0.4f;
    Synth s(length, 44100, seed);
    for (size_t k = 0; k < notes.size(); ++k) {
        // A rest adds nothing but still takes its beat, because the start time comes from the
        // index and not from a running sum.
        if (!notes[k]) continue;
        float at = beat * static_cast<float>(k);
        // Each note lasts 0.3 s past its beat, so neighbours overlap and the tune has no gaps.
        s.Tone(at, beat + 0.3f, Note(notes[k]), 0.5f, {0.005f, beat * 0.3f, 0.12f}, wave);
        s.Tone(at, beat + 0.3f, Note(notes[k] + 12), 0.12f,
               {0.005f, beat * 0.2f, 0.08f});  // sparkle
    }
    return s.Normalize(0.7f).Build(name);
}

AudioClipRef Pop() {
    Synth s(0.16f, 44100, 83);
    s.Sweep(0, 0.16f, 380, 1300, 0.8f, {0.001f, 0.01f, 0.04f});
    s.Noise(0, 0.015f, 0.3f, {0.0005f, 0, 0.004f}, 0, 2000);
    return s.Normalize(0.7f).Build("pop");
}

AudioClipRef Swap() {
    Synth s(0.18f, 44100, 89);
    s.Sweep(0, 0.18f, 300, 620, 0.7f, {0.01f, 0.04f, 0.05f}, Wave::Triangle);
    return s.Normalize(0.55f).Build("swap");
}

AudioClipRef Hint() {
    Synth s(0.7f, 44100, 97);
    s.Tone(0, 0.45f, Note(81), 0.5f, {0.003f, 0, 0.15f});
    // Starts while the first tone still sounds, 880 Hz and then about 1319 Hz, and ends at 0.7 s,
    // exactly the clip's length.
    s.Tone(0.15f, 0.55f, Note(88), 0.5f, {0.003f, 0, 0.2f});
    return s.Normalize(0.6f).Build("hint");
}

AudioClipRef GameOver() {
    Synth s(1.9f, 44100, 101);
    const int notes[] = {72, 67, 64, 60};
    for (int k = 0; k < 4; ++k) {
        float at = 0.28f * static_cast<float>(k);
        // The last of the four falling notes is held longer: it starts at 0.84 s and ends at 1.74
        // s, within the 1.9 s clip. A change to the spacing or to this length must keep that sum
        // below the clip's.
        float len = k == 3 ? 0.9f : 0.35f;
        s.Tone(at, len, Note(notes[k]), 0.5f, {0.005f, 0.1f, k == 3 ? 0.35f : 0.12f},
               Wave::Triangle, 5.f, k == 3 ? 0.01f : 0.f);
    }
    return s.Normalize(0.75f).Build("gameover");
}

// The sounds below are made when first played, and not in the background of
// the first frames: they belong to moments of play (a hand, a spawn, a
// knock). Short, so 22050 samples a second carry them.

// A light body striking something: a short woody knock, bright and dry.
AudioClipRef Knock() {
    Synth s(0.16f, 22050, 103);
    s.Noise(0, 0.02f, 0.6f, {0.0003f, 0, 0.004f}, 3500, 400);      // the contact
    s.Tone(0, 0.16f, 520, 0.6f, {0.0005f, 0, 0.025f}, Wave::Triangle);  // the body
    s.Tone(0, 0.1f, 1370, 0.25f, {0.0005f, 0, 0.012f});
    s.Sweep(0, 0.12f, 190, 120, 0.45f, {0.001f, 0, 0.03f});
    return s.Saturate(1.2f).Normalize(0.85f).Build("knock");
}

// The hand taking hold: a soft rising blip with a little grip in it.
AudioClipRef Grab() {
    Synth s(0.12f, 22050, 107);
    s.Sweep(0, 0.12f, 280, 560, 0.7f, {0.003f, 0.012f, 0.02f}, Wave::Triangle);
    s.Noise(0, 0.03f, 0.25f, {0.001f, 0, 0.008f}, 2500, 300);
    return s.Normalize(0.5f).Build("grab");
}

// The hand letting go: the same voice falling away.
AudioClipRef Release() {
    Synth s(0.14f, 22050, 109);
    s.Sweep(0, 0.14f, 560, 250, 0.7f, {0.002f, 0.01f, 0.035f}, Wave::Triangle);
    return s.Normalize(0.45f).Build("release");
}

// Something appearing from the spawn menu: a soft, round pop with a puff
// of air, lower and gentler than a puzzle piece's.
AudioClipRef SpawnPop() {
    Synth s(0.2f, 22050, 113);
    s.Sweep(0, 0.18f, 170, 620, 0.8f, {0.002f, 0.01f, 0.04f});
    s.Noise(0, 0.08f, 0.3f, {0.002f, 0, 0.02f}, 1500, 150);
    return s.LowPass(3000).Normalize(0.6f).Build("spawn");
}

// Made in the background of the first frames (AudioSystem::Prepare), or
// when first played if that comes sooner.
AudioClipRef Groan1() {
    return Groan("groan", 1.0f, 150, 85, 61);
}
AudioClipRef Groan2() {
    return Groan("groan2", 0.8f, 185, 100, 62);
}
AudioClipRef Groan3() {
    return Groan("groan3", 1.2f, 125, 70, 63);
}
AudioClipRef Tune1() {
    return Melody("tune1", {72, 76, 79, 84, 79, 76, 72, 0, 74, 77, 81, 77, 74}, 0.14f, Wave::Square, 3);
}
AudioClipRef Tune2() {
    return Melody("tune2", {69, 72, 76, 74, 72, 71, 69, 0, 64, 69}, 0.2f, Wave::Triangle, 5);
}
AudioClipRef Tune3() {
    return Melody("tune3", {67, 67, 74, 74, 76, 76, 74, 0, 72, 72, 71, 71, 69, 69, 67}, 0.12f,
                  Wave::Square, 7);
}

using Recipe = AudioClipRef (*)();
struct Entry {
    const char* name;
    Recipe make;
    bool upFront;  // handed to the sound subsystem at start-up to make in the background
};
// The interface's click first: the menu may want it soonest.
constexpr Entry kClips[] = {
    {"click", Click, true},       {"gunshot", Gunshot, true}, {"explosion", Explosion, true},
    {"stab", Stab, true},         {"squish", Squish, true},   {"thud", Thud, true},
    {"groan", Groan1, true},      {"groan2", Groan2, true},   {"groan3", Groan3, true},
    {"tune1", Tune1, true},       {"tune2", Tune2, true},     {"tune3", Tune3, true},
    {"pop", Pop, true},           {"swap", Swap, true},       {"hint", Hint, true},
    {"gameover", GameOver, true}, {"knock", Knock, false},    {"grab", Grab, false},
    {"release", Release, false},  {"spawn", SpawnPop, false},
};

}  // namespace

ClipLibrary::ClipLibrary() {
    // Nothing is synthesised here: each clip gets its name and its recipe.
    for (const Entry& entry : kClips) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = entry.name;
        clip->MakeLater([make = entry.make](AudioClip& c) {
            AudioClipRef built = make();
            c.sampleRate = built->sampleRate;
            c.samples = built->samples;
        });
        clips_[entry.name] = clip;
        if (entry.upFront) upFront_.push_back(clip);
    }
}

const ClipLibrary& ClipLibrary::Shared() {
    // A local static is built on the first call, once even if several threads arrive together, and
    // that first caller waits for the synthesis.
    static const ClipLibrary library;
    return library;
}

AudioClipRef ClipLibrary::Later(const std::string& name) const {
    auto it = clips_.find(name);
    return it != clips_.end() ? it->second : nullptr;
}

AudioClipRef ClipLibrary::Get(const std::string& name) const {
    AudioClipRef clip = Later(name);
    if (clip) clip->Make();
    return clip;
}

std::vector<std::string> ClipLibrary::Names() const {
    std::vector<std::string> out;
    for (const auto& entry : clips_) out.push_back(entry.first);
    return out;
}

std::vector<AudioClipRef> ClipLibrary::All() const {
    std::vector<AudioClipRef> out;
    for (const std::string& name : Names()) out.push_back(Get(name));
    return out;
}

std::vector<AudioClipRef> ClipLibrary::UpFront() const {
    return upFront_;
}

}  // namespace fy
