// Voices, envelopes and filters of the clip synthesiser.
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/math.h"

namespace fy {

namespace synth {

// Builds sounds by adding voices into one float buffer, then filtering or scaling the whole. Tone,
// Sweep and Noise each turn start and length into a sample range cut at the buffer's end, and add
// level, envelope, end fade and waveform multiplied together, so voices may overlap and exceed 1.
// LowPass, Normalize and Saturate rewrite what is in the buffer at that moment, so call order
// matters. Build copies the result out.
float Envelope::Level(float t) const {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    t -= attack;
    if (t < hold) return 1;
    t -= hold;
    return decay > 0 ? std::exp(-t / decay) : 1.f;
}

float Oscillate(Wave wave, double phase) {
    // Floor, not truncation, keeps f in 0..1 for negative phases too: -0.25 becomes 0.75.
    double f = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return static_cast<float>(std::sin(2.0 * mathf::Pi * f));
        case Wave::Square: return f < 0.5 ? 1.f : -1.f;
        case Wave::Saw: return static_cast<float>(2.0 * f - 1.0);
        case Wave::Triangle: return static_cast<float>(f < 0.5 ? 4.0 * f - 1.0 : 3.0 - 4.0 * f);
    }
    return 0;
}

}  // namespace synth

namespace {
constexpr float kEndFade = 0.004f;  // seconds of fade at every voice's end

// Stays 1 until the last 4 ms, then falls linearly: with length 0.1, t = 0.098 gives 0.5.
float EndFade(float t, float length) { return mathf::Clamp01((length - t) / kEndFade); }

// One-pole filter coefficient for a cut-off in Hz.
float PoleFor(float hz, int rate) {
    // A coefficient of 1 makes the filter follow its input exactly, which is how a cut-off of 0
    // means open.
    return hz <= 0 ? 1.f : 1.f - std::exp(-2.f * mathf::Pi * hz / static_cast<float>(rate));
}
}  // namespace

// The generator would stay at zero for ever from a zero state, so seed 0 becomes 1. The rate floor
// keeps every later division by it valid.
Synth::Synth(float seconds, int sampleRate, uint32_t seed)
    : rate_(std::max(1000, sampleRate)), state_(seed ? seed : 1),
      samples_(static_cast<size_t>(std::max(0.f, seconds) * static_cast<float>(rate_)), 0.f) {}

float Synth::Random() {
    // xorshift32: fixed seeds keep every clip the same from run to run.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The state spans 32 bits, so dividing by 2^31 gives 0..2 and the subtraction centres it on
    // zero.
    return static_cast<float>(state_) / 2147483648.f - 1.f;
}

size_t Synth::Index(float seconds) const {
    return static_cast<size_t>(std::max(0.f, seconds) * static_cast<float>(rate_));
}

Synth& Synth::Tone(float start, float length, float freq, float amp, synth::Envelope env, synth::Wave wave,
                   float vibratoHz, float vibratoDepth) {
    size_t from = Index(start), to = std::min(samples_.size(), Index(start + length));
    double phase = 0;
    const float dt = 1.f / static_cast<float>(rate_);
    for (size_t i = from; i < to; ++i) {
        float t = static_cast<float>(i - from) * dt;
        float f = freq * (1.f + vibratoDepth * std::sin(2.f * mathf::Pi * vibratoHz * t));
        // Phase is accumulated step by step, so a wobbling pitch bends the wave without jumps.
        phase += static_cast<double>(f) * dt;
        samples_[i] += amp * env.Level(t) * EndFade(t, length) * synth::Oscillate(wave, phase);
    }
    return *this;
}

Synth& Synth::Sweep(float start, float length, float fromHz, float toHz, float amp, synth::Envelope env,
                    synth::Wave wave) {
    size_t from = Index(start), to = std::min(samples_.size(), Index(start + length));
    double phase = 0;
    const float dt = 1.f / static_cast<float>(rate_);
    float ratio = toHz / std::max(1.f, fromHz);
    for (size_t i = from; i < to; ++i) {
        float t = static_cast<float>(i - from) * dt;
        // Equal times give equal pitch ratios: 880 to 220 Hz passes 440 at the halfway point.
        float f = fromHz * std::pow(ratio, t / std::max(dt, length));
        phase += static_cast<double>(f) * dt;
        samples_[i] += amp * env.Level(t) * EndFade(t, length) * synth::Oscillate(wave, phase);
    }
    return *this;
}

Synth& Synth::Noise(float start, float length, float amp, synth::Envelope env, float lowHz, float highHz,
                    float lowHzEnd) {
    size_t from = Index(start), to = std::min(samples_.size(), Index(start + length));
    const float dt = 1.f / static_cast<float>(rate_);
    float hpPole = PoleFor(highHz, rate_);
    float low = 0, highBase = 0;
    for (size_t i = from; i < to; ++i) {
        float t = static_cast<float>(i - from) * dt;
        float cutoff = lowHzEnd >= 0 ? mathf::Lerp(lowHz, lowHzEnd, t / std::max(dt, length)) : lowHz;
        // One draw per sample from shared state, so adding or reordering noise voices changes the
        // later ones.
        float x = Random();
        low += PoleFor(cutoff, rate_) * (x - low);
        float y = low;
        if (highHz > 0) {
            // highBase tracks the slow part of the signal; subtracting it leaves the high part.
            highBase += hpPole * (y - highBase);
            y -= highBase;
        }
        samples_[i] += amp * env.Level(t) * EndFade(t, length) * y;
    }
    return *this;
}

Synth& Synth::LowPass(float hz) {
    float pole = PoleFor(hz, rate_), y = 0;
    for (float& s : samples_) {
        y += pole * (s - y);
        s = y;
    }
    return *this;
}

Synth& Synth::Normalize(float peak) {
    float p = 0;
    for (float s : samples_) p = std::max(p, std::fabs(s));
    // A silent buffer is left alone rather than divided by zero.
    if (p > 1e-6f) {
        float k = peak / p;
        for (float& s : samples_) s *= k;
    }
    return *this;
}

Synth& Synth::Saturate(float drive) {
    // Dividing by tanh(drive) maps a sample of 1 back to 1.
    float norm = std::tanh(drive);
    for (float& s : samples_) s = std::tanh(s * drive) / norm;
    return *this;
}

AudioClipRef Synth::Build(std::string name) const {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = rate_;
    clip->samples = samples_;
    for (float& s : clip->samples) s = mathf::Clamp(s, -1.f, 1.f);
    return clip;
}

}  // namespace fy
