// Sound: one-shot clips played through the silent recording backend from
// behaviours in the real frame loop, the device, and the synthesiser.
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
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

// A short tone of our own, named as the test likes.
AudioClipRef TestClip(const char* name, float seconds = 0.3f) {
    Synth s(seconds);
    s.Tone(0, seconds, 440, 0.8f, {0.002f, 0.02f, seconds * 0.3f});
    return s.Normalize().Build(name);
}

TEST(Audio, OneShotsAreRecordedWithTimeAndVolume) {
    MemoryLogSink log;
    Engine engine;
    AudioSystem& audio = InstallAudio(engine, false);
    engine.LoadSceneNow("a", [](Scene& s) {
        GameObject& g = s.CreateObject("gun");
        g.AddComponent<AudioSource>().volume = 0.5f;
        auto& p = g.AddComponent<Player>();
        p.clip = TestClip("gunshot");
        p.scale = 0.8f;
        auto& again = g.AddComponent<Player>();  // the same frame, over the first
        again.clip = TestClip("thud");
        auto& none = g.AddComponent<Player>();  // a scene left the clip empty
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

// A clip left for later that counts its making and notes the frame of it:
// `seconds` of silence-free tone at 44.1 kHz.
struct LaterClip {
    AudioClipRef clip;
    int made = 0;
    uint64_t frame = 0;
    LaterClip(const Engine& engine, const char* name, float seconds) {
        auto c = std::make_shared<AudioClip>();
        c->name = name;
        c->MakeLater([this, &engine, name, seconds](AudioClip& into) {
            ++made;
            frame = engine.frameCount();
            AudioClipRef built = TestClip(name, seconds);
            into.samples = built->samples;
        });
        clip = c;
    }
};

TEST(Audio, ClipsHandedOverAreMadeAfterTheFirstFrameInTurnAndOnePlayedSoonerAsItPlays) {
    struct Case {
        const char* what;
        float seconds;  // of each clip handed over
        // The frame each of the four handed over is made in; the fourth is
        // played in frame 2.
        uint64_t frames[4];
    };
    // A quarter second of samples a frame, at least one clip: long clips
    // one a frame, short ones several.
    const Case cases[] = {
        {"clips longer than a frame's share", 0.3f, {2, 3, 4, 2}},
        {"clips of a tenth of a second", 0.1f, {2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryLogSink log;
        Engine engine;
        AudioSystem& audio = InstallAudio(engine, false);
        std::vector<std::unique_ptr<LaterClip>> clips;
        for (const char* name : {"a", "b", "c", "early"})
            clips.push_back(std::make_unique<LaterClip>(engine, name, c.seconds));
        std::vector<AudioClipRef> handed;
        for (auto& l : clips) handed.push_back(l->clip);
        audio.Prepare(handed);
        AudioClipRef early = clips[3]->clip;
        engine.LoadSceneNow("a", [early](Scene& s) {
            GameObject& g = s.CreateObject("g");
            g.AddComponent<AudioSource>();
            auto& p = g.AddComponent<Player>();
            p.clip = early;
            p.onFrame = 2;
        });
        engine.Tick();
        for (auto& l : clips) EXPECT_EQ(l->made, 0) << l->clip->name << " made in the first frame";
        EXPECT_EQ(audio.ClipsWaiting(), 4u);
        for (int k = 0; k < 5; ++k) engine.Tick();
        for (size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(clips[k]->clip->name);
            EXPECT_EQ(clips[k]->made, 1);
            EXPECT_EQ(clips[k]->frame, c.frames[k]);
            EXPECT_TRUE(clips[k]->clip->Made());
            EXPECT_NEAR(clips[k]->clip->Duration(), c.seconds, 0.01f);
        }
        EXPECT_EQ(audio.ClipsWaiting(), 0u);
        // The one played before its turn sounded, made as it was played.
        ASSERT_EQ(audio.Played().size(), 1u);
        EXPECT_EQ(audio.Played()[0].clip, "early");
        EXPECT_GT(early->Peak(), 0.5f);
        EXPECT_EQ(log.CountLevel(LogLevel::Warning) + log.CountLevel(LogLevel::Error), 0);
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
                g.AddComponent<Player>().clip = TestClip("boom", 1.2f);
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
        for (size_t i = static_cast<size_t>(t * 8000); i < static_cast<size_t>((t + 0.01f) * 8000);
             ++i)
            p = std::max(p, std::fabs(v[i]));
        return p;
    };
    EXPECT_NEAR(peakNear(0.251f) / peakNear(0.001f), std::exp(-1.f), 0.05f);
}

}  // namespace
}  // namespace fy
