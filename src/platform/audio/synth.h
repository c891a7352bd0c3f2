// The clip synthesiser: every sound of the game is built from code (when
// first needed, see AudioClip::MakeLater) out of a few voices (tones, pitch sweeps, noise bursts, filtered
// noise), each shaped by an envelope and mixed into one buffer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace fy {

namespace synth {

enum class Wave { Sine, Square, Saw, Triangle };

// Amplitude over a voice's life: a linear rise over `attack`, a hold, then
// an exponential fall with time constant `decay` (0: no fall). Every voice
// also fades over its last few milliseconds so that it never ends on a
// click.
struct Envelope {
    float attack = 0.002f;  // seconds
    float hold = 0;         // seconds at full level after the attack
    float decay = 0;        // seconds for the level to fall to 1/e
    float Level(float t) const;
};

// One sample of a periodic wave at `phase` cycles.
float Oscillate(Wave wave, double phase);

}  // namespace synth

class Synth {
public:
    explicit Synth(float seconds, int sampleRate = 44100, uint32_t seed = 1);

    // A tone of constant pitch (Hz); `vibratoHz`/`vibratoDepth` wobble it by
    // a fraction of its frequency.
    Synth& Tone(float start, float length, float freq, float amp, synth::Envelope env,
                synth::Wave wave = synth::Wave::Sine, float vibratoHz = 0, float vibratoDepth = 0);
    // A pitch glide from `from` to `to` Hz, exponential in pitch.
    Synth& Sweep(float start, float length, float from, float to, float amp, synth::Envelope env,
                 synth::Wave wave = synth::Wave::Sine);
    // White noise through a one-pole low-pass (`lowHz`, 0 = open) and a
    // one-pole high-pass (`highHz`, 0 = none). The low-pass may glide to
    // `lowHzEnd` over the burst.
    Synth& Noise(float start, float length, float amp, synth::Envelope env, float lowHz = 0, float highHz = 0,
                 float lowHzEnd = -1);
    // One-pole low-pass over everything mixed so far.
    Synth& LowPass(float hz);
    // Scales the whole buffer so that its peak is `peak`.
    Synth& Normalize(float peak = 0.9f);
    // A soft clip that keeps loud mixes inside -1..1 without hard edges.
    Synth& Saturate(float drive = 1.5f);

    AudioClipRef Build(std::string name) const;
    const std::vector<float>& samples() const { return samples_; }

private:
    float Random();  // -1..1
    size_t Index(float seconds) const;
    int rate_;
    uint32_t state_;
    std::vector<float> samples_;
};

}  // namespace fy
