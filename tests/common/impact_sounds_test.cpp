// Impact sounds in the real sandbox, headless with the game's start-up: a
// plank dropped from higher strikes harder and sounds louder (a knock, then
// a thud), one set down gently is silent, and a row of planks landing in the
// same step sounds no more than the voices allow at once; the main menu's
// backdrop drops silently. The sound system's record of what it played is
// what is checked.
#include "common/impact_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/audio/audio_system.h"
#include "platform/physics/physics.h"
#include "support/sandbox_game.h"

namespace fy::sandbox_test {
namespace {

struct Yard : SandboxGame {
    ImpactSounds& impacts = *e->Get<ImpactSounds>();
    Yard() { Seconds(0.7f); }  // past the opening curtain, nothing in the yard
    GameObject* Plank(Vec2 at, float rotation = 0) {
        return scene().Instantiate(*ui().Wood, {at.x, at.y, 0}, rotation, &trash());
    }
    static bool IsImpact(const PlayedSound& p) { return p.clip == "knock" || p.clip == "thud"; }
    std::vector<PlayedSound> Impacts() const {
        std::vector<PlayedSound> out;
        for (const PlayedSound& p : e->Get<AudioSystem>()->Played())
            if (IsImpact(p)) out.push_back(p);
        return out;
    }
    // Runs `frames`, keeping the hardest push the physics reported.
    float Run(int frames) {
        float hardest = 0;
        for (int k = 0; k < frames; ++k) {
            e->Tick();
            for (const ContactImpact& i : e->Get<PhysicsWorld>()->LastStepImpacts())
                hardest = std::max(hardest, i.normalImpulse);
            EXPECT_LE(impacts.Sounding(), impacts.settings().voices);
        }
        return hardest;
    }
};

TEST(ImpactSounds, APlankSoundsLouderTheHarderItLandsAndNotAtAllWhenSetDown) {
    // The plank (1.5 kg, 0.26 high) lies flat with its middle at 0.13.
    struct Case {
        float drop;        // units between its bottom and the ground
        const char* clip;  // null: silent
    };
    const Case cases[] = {
        {0.003f, nullptr}, {0.3f, "knock"}, {1.2f, "knock"}, {5, "thud"}, {14, "thud"},
    };
    float lastVolume = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drop);
        Yard y;
        y.Plank({0, 0.13f + c.drop});
        const float hardest = y.Run(150);
        const std::vector<PlayedSound> played = y.Impacts();
        if (!c.clip) {
            EXPECT_GT(hardest, 0);  // it touched down, below the floor
            EXPECT_LT(hardest, y.impacts.settings().floor);
            EXPECT_TRUE(played.empty());
            continue;
        }
        ASSERT_FALSE(played.empty());
        EXPECT_EQ(played.front().clip, c.clip);
        // The landing is the loudest thing it played, at the volume of the push.
        EXPECT_FLOAT_EQ(played.front().volume, y.impacts.VolumeFor(hardest));
        EXPECT_GT(played.front().volume, lastVolume + 0.05f);
        lastVolume = played.front().volume;
        EXPECT_EQ(y.Problems(), 0);
    }
    EXPECT_GT(lastVolume, 0.85f);  // the hardest drop is near the loudest
}

TEST(ImpactSounds, TheVolumeRisesWithThePushFromTheFloorToFull) {
    Yard y;
    const ImpactSounds::Settings& s = y.impacts.settings();
    const float pushes[] = {0, s.floor * 0.99f, s.floor, 2, 5, 10, 20, s.full, s.full * 10};
    const float expected[] = {0, 0, s.quietest, -1, -1, -1, -1, s.loudest, s.loudest};
    float last = -1;
    for (size_t k = 0; k < std::size(pushes); ++k) {
        SCOPED_TRACE(pushes[k]);
        const float v = y.impacts.VolumeFor(pushes[k]);
        if (expected[k] >= 0)
            EXPECT_FLOAT_EQ(v, expected[k]);
        else
            EXPECT_GT(v, last);
        last = v;
    }
    EXPECT_EQ(y.impacts.VolumeFor(NAN), 0);
}

TEST(ImpactSounds, AWholeRowLandingAtOnceSoundsNoMoreThanTheVoices) {
    // Thirty planks, nearly on end, across the yard fall together, land in
    // the same step and topple into each other.
    Yard y;
    for (int k = 0; k < 30; ++k) y.Plank({-9.f + 0.62f * static_cast<float>(k), 4}, 75);
    const float hardest = y.Run(400);
    EXPECT_GT(hardest, y.impacts.settings().floor * 3);
    const std::vector<PlayedSound> played = y.Impacts();
    const int voices = y.impacts.settings().voices;
    // The landing filled every voice at once...
    int landing = 0;
    for (const PlayedSound& p : played) landing += p.time == played.front().time;
    EXPECT_EQ(landing, voices);
    // ...and at no moment did more sound together.
    int most = 0;
    for (const PlayedSound& p : played) {
        int together = 0;
        for (const PlayedSound& q : played) {
            const float length =
                y.impacts.settings().heavyClip == q.clip ? 0.35f : 0.16f;  // thud, knock
            together += q.time <= p.time && p.time < q.time + length;
        }
        most = std::max(most, together);
    }
    EXPECT_EQ(most, voices);
    EXPECT_GT(played.size(), static_cast<size_t>(voices));  // more sounded as voices came free
    EXPECT_EQ(y.Problems(), 0);
}

TEST(ImpactSounds, TheMainMenusBackdropDropsSilently) {
    // Its props strike as hard as the sandbox's, without end; the game keeps
    // them quiet under the menu.
    test::HeadlessGame g("MainMenu");
    const ImpactSounds& impacts = *g.e->Get<ImpactSounds>();
    int hard = 0;
    for (int k = 0; k < 600; ++k) {
        g.e->Tick();
        for (const ContactImpact& i : g.e->Get<PhysicsWorld>()->LastStepImpacts())
            hard += i.normalImpulse >= impacts.settings().floor;
    }
    EXPECT_GT(hard, 10);
    EXPECT_EQ(impacts.PlayedCount(), 0u);
}

}  // namespace
}  // namespace fy::sandbox_test
