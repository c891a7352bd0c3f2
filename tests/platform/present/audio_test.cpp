// Sound: one-shot clips played through the silent recording backend from
// behaviours in the real frame loop, and the synthesised clip library.
#include <gtest/gtest.h>

#include <SDL2/SDL_mixer.h>

#include <cstdlib>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/clip_library.h"
#include "platform/audio/synth.h"
#include "platform/core/engine_all.h"

namespace fy {
namespace {

// Plays a clip from its per-frame step on a chosen frame.
class Player : public Behaviour {
public:
    FY_COMPONENT(Player)
    AudioClipRef clip;
    int onFrame = 3, frame = 0;
    float scale = 1;
    void Update() override {
        if (++frame == onFrame) GetComponent<AudioSource>()->PlayOneShot(clip, scale);
    }
};

TEST(Audio, OneShotsAreRecordedWithTimeAndVolume) {
    MemoryLogSink log;
    Engine engine;
    AudioSystem& audio = InstallAudio(engine, false);
    engine.LoadSceneNow("a", [](Scene& s) {
        GameObject& g = s.CreateObject("gun");
        g.AddComponent<AudioSource>().volume = 0.5f;
        auto& p = g.AddComponent<Player>();
        p.clip = ClipLibrary::Shared().Get("gunshot");
        p.scale = 0.8f;
        auto& again = g.AddComponent<Player>();  // the same frame, over the first
        again.clip = ClipLibrary::Shared().Get("thud");
        auto& none = g.AddComponent<Player>();   // a scene left the clip empty
        none.onFrame = 2;
    });
    for (int k = 0; k < 5; ++k) engine.Tick();
    ASSERT_EQ(audio.Played().size(), 2u);
    EXPECT_EQ(audio.Played()[0].clip, "gunshot");
    EXPECT_FLOAT_EQ(audio.Played()[0].volume, 0.4f);
    EXPECT_NEAR(audio.Played()[0].time, 3.f / 60.f, 1e-4);
    EXPECT_EQ(audio.Played()[1].clip, "thud");
    EXPECT_FLOAT_EQ(audio.Played()[1].volume, 0.5f);
    EXPECT_FALSE(audio.deviceOpen());
    EXPECT_EQ(log.CountLevel(LogLevel::Warning) + log.CountLevel(LogLevel::Error), 0);
}

TEST(Audio, EveryClipIsAudibleBoundedAndOfSensibleLength) {
    struct Expect {
        const char* name;
        float minSeconds, maxSeconds;
    };
    const Expect table[] = {
        {"gunshot", 0.15f, 0.8f}, {"explosion", 0.8f, 2.5f}, {"stab", 0.1f, 0.6f},  {"squish", 0.15f, 0.8f},
        {"thud", 0.1f, 0.6f},     {"groan", 0.5f, 1.5f},     {"groan2", 0.5f, 1.5f},
        {"groan3", 0.5f, 1.5f},   {"click", 0.02f, 0.15f}, {"tune1", 1.f, 4.f},
        {"tune2", 1.f, 4.f},      {"tune3", 1.f, 4.f},       {"pop", 0.05f, 0.3f},    {"swap", 0.08f, 0.4f},
        {"hint", 0.2f, 1.f},      {"gameover", 1.f, 3.f},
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
        bool hit;         // all at once: loudest in the first 40 ms
        float maxCrossings, minCrossings;
        int minOnsets;
    };
    const Expect table[] = {
        {"gunshot", true, 1e9f, 3000, 1},  // a bright crack
        {"explosion", true, 1000, 0, 1},   // a deep boom
        {"thud", true, 600, 0, 1},         // low and dull
        {"click", true, 1e9f, 2000, 1},
        {"pop", true, 1e9f, 0, 1},
        {"stab", true, 1e9f, 2500, 1},     // a steel swish
        {"squish", true, 1e9f, 0, 1},
        {"groan", false, 600, 0, 1},       // a low voice that swells
        {"groan2", false, 600, 0, 1},
        {"groan3", false, 600, 0, 1},
        {"tune1", false, 1e9f, 0, 6},      // melodies: many notes
        {"tune2", false, 1e9f, 0, 6},
        {"tune3", false, 1e9f, 0, 6},
        {"gameover", false, 1e9f, 0, 3},   // a falling phrase
        {"hint", false, 1e9f, 0, 2},       // two chimes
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

TEST(Audio, TheDeviceMixesSoundsAndAMissingOneIsAWarning) {
    struct Case {
        const char* driver;
        bool opens;
    };
    // SDL's dummy driver plays into nothing but runs the real mixer; an
    // unknown driver stands for a machine with no sound card.
    const Case cases[] = {{"dummy", true}, {"no-such-driver", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        MemoryLogSink log;
        {
            Engine engine;
            AudioSystem& audio = InstallAudio(engine, true);
            EXPECT_EQ(audio.deviceOpen(), c.opens);
            engine.LoadSceneNow("a", [](Scene& s) {
                GameObject& g = s.CreateObject("g");
                g.AddComponent<AudioSource>();
                g.AddComponent<Player>().clip = ClipLibrary::Shared().Get("explosion");
            });
            for (int k = 0; k < 4; ++k) engine.Tick();
            EXPECT_EQ(audio.Played().size(), 1u);
            if (c.opens) {
                EXPECT_EQ(Mix_Playing(-1), 1);
            }
        }
        unsetenv("SDL_AUDIODRIVER");
        EXPECT_EQ(log.CountLevel(LogLevel::Warning), c.opens ? 0 : 1);
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    }
}

TEST(Audio, SynthVoicesHaveTheirPitchAndFade) {
    // A 440 Hz tone crosses zero about 880 times a second; its envelope
    // falls to 1/e after one decay constant.
    Synth s(1.f, 8000);
    s.Tone(0, 1.f, 440, 1.f, {0.001f, 0, 0.25f});
    const auto& v = s.samples();
    int crossings = 0;
    for (size_t i = 1; i < v.size(); ++i) crossings += (v[i - 1] < 0) != (v[i] < 0);
    EXPECT_NEAR(crossings, 880, 4);
    auto peakNear = [&](float t) {
        float p = 0;
        for (size_t i = static_cast<size_t>(t * 8000); i < static_cast<size_t>((t + 0.01f) * 8000); ++i)
            p = std::max(p, std::fabs(v[i]));
        return p;
    };
    EXPECT_NEAR(peakNear(0.251f) / peakNear(0.001f), std::exp(-1.f), 0.05f);
}

}  // namespace
}  // namespace fy
