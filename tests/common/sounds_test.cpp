// The game's sounds: every clip audible, bounded and of a sensible length,
// and each sounding like what it stands for (a crack, a boom, a melody).
#include "common/sounds.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fy {
namespace {

TEST(Audio, EveryClipIsAudibleBoundedAndOfSensibleLength) {
    struct Expect {
        const char* name;
        float minSeconds, maxSeconds;
    };
    const Expect table[] = {
        {"gunshot", 0.15f, 0.8f}, {"explosion", 0.8f, 2.5f}, {"stab", 0.1f, 0.6f},
        {"squish", 0.15f, 0.8f},  {"thud", 0.1f, 0.6f},      {"groan", 0.5f, 1.5f},    {"groan2", 0.5f, 1.5f},    {"groan3", 0.5f, 1.5f},
        {"click", 0.02f, 0.15f},  {"tune1", 1.f, 4.f},       {"tune2", 1.f, 4.f},
        {"tune3", 1.f, 4.f},      {"pop", 0.05f, 0.3f},      {"swap", 0.08f, 0.4f},
        {"hint", 0.2f, 1.f},      {"gameover", 1.f, 3.f},
        {"knock", 0.05f, 0.3f},   {"grab", 0.05f, 0.25f},    {"release", 0.05f, 0.25f},
        {"spawn", 0.08f, 0.4f},
    };
    const ClipLibrary& lib = ClipLibrary::Shared();
    EXPECT_EQ(lib.Names().size(), std::size(table));
    for (const Expect& e : table) {
        SCOPED_TRACE(e.name);
        AudioClipRef c = lib.Get(e.name);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->name, e.name);
        EXPECT_GE(c->Duration(), e.minSeconds);
        EXPECT_LE(c->Duration(), e.maxSeconds);
        EXPECT_LE(c->Peak(), 1.f);
        EXPECT_GT(c->Peak(), 0.3f);
        EXPECT_GT(c->Rms(), 0.02f);
        // No click at the end: the last samples are near silence.
        EXPECT_LT(std::fabs(c->samples.back()), 0.02f);
    }
    EXPECT_FALSE(lib.Get("kazoo"));
}

// Rough features of a clip: where its energy sits in time and how high it
// sounds (zero crossings per second), and how many notes start in it.
struct Character {
    float peakAt = 0;       // seconds
    float earlyEnergy = 0;  // share of the energy in the first tenth
    float crossings = 0;    // per second
    int onsets = 0;         // 20 ms frames at least 2.5 times louder than the one before
};

Character Measure(const AudioClip& c) {
    Character ch;
    const auto& v = c.samples;
    size_t peak = 0;
    double all = 0, early = 0;
    int zc = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        if (std::fabs(v[i]) > std::fabs(v[peak])) peak = i;
        all += v[i] * v[i];
        if (i < v.size() / 10) early += v[i] * v[i];
        if (i && (v[i - 1] < 0) != (v[i] < 0)) ++zc;
    }
    ch.peakAt = static_cast<float>(peak) / static_cast<float>(c.sampleRate);
    ch.earlyEnergy = static_cast<float>(early / all);
    ch.crossings = static_cast<float>(zc) / c.Duration();
    const size_t frame = static_cast<size_t>(c.sampleRate / 50);
    double prev = 0;
    for (size_t f = 0; f + frame <= v.size(); f += frame) {
        double e = 0;
        for (size_t i = f; i < f + frame; ++i) e += v[i] * v[i];
        if (e > prev * 2.5 && e > 0.5) ++ch.onsets;
        prev = e;
    }
    return ch;
}

TEST(Audio, ClipsSoundLikeWhatTheyStandFor) {
    struct Expect {
        const char* name;
        bool hit;  // all at once: loudest in the first 40 ms
        float maxCrossings, minCrossings;
        int minOnsets;
    };
    const Expect table[] = {
        {"gunshot", true, 1e9f, 3000, 1},  // a bright crack
        {"explosion", true, 1000, 0, 1},   // a deep boom
        {"thud", true, 600, 0, 1},         // low and dull
        {"click", true, 1e9f, 2000, 1},   {"pop", true, 1e9f, 0, 1},
        {"stab", true, 1e9f, 2500, 1},                                  // a steel swish
        {"squish", true, 1e9f, 0, 1},     {"groan", false, 600, 0, 1},  // a low voice that swells
        {"groan2", false, 600, 0, 1},     {"groan3", false, 600, 0, 1},
        {"tune1", false, 1e9f, 0, 6},                                   // melodies: many notes
        {"tune2", false, 1e9f, 0, 6},     {"tune3", false, 1e9f, 0, 6},
        {"gameover", false, 1e9f, 0, 3},  // a falling phrase
        {"hint", false, 1e9f, 0, 2},      // two chimes
        {"knock", true, 1e9f, 500, 1},    // a dry tap, brighter than a thud
        {"grab", true, 2500, 300, 1},     // soft blips in the voice's range
        {"release", true, 2500, 300, 1},
        {"spawn", true, 1200, 200, 1},    // a round pop, lower than a piece's
    };
    for (const Expect& e : table) {
        SCOPED_TRACE(e.name);
        Character c = Measure(*ClipLibrary::Shared().Get(e.name));
        if (e.hit) {
            EXPECT_LT(c.peakAt, 0.04f);
            EXPECT_GT(c.earlyEnergy, 0.3f);
        } else {
            EXPECT_GT(c.peakAt, 0.1f);
        }
        EXPECT_LT(c.crossings, e.maxCrossings);
        EXPECT_GT(c.crossings, e.minCrossings);
        EXPECT_GE(c.onsets, e.minOnsets);
    }
}

}  // namespace
}  // namespace fy
