// The sound object's player: one clip as its object starts, picked at
// random from its list, and one error line when it has nothing to play.
#include "sandbox/props/aud.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/audio/audio_source.h"
#include "common/sounds.h"
#include "sandbox/ragdoll/ragdoll_rig.h"
#include "sandbox/props/templates.h"

namespace fy::ragdoll_test {
namespace {

// Spawns `count` clones of `t` over as many frames; the clip names played.
std::multiset<std::string> Play(const TemplateRef& t, int count, uint64_t seed = 1) {
    Rig r([](Scene&) {});
    r.engine.random().Seed(seed);
    for (int k = 0; k < count; ++k) {
        r.scene().Instantiate(*t, Vec3{0, 0, 0}, 0);
        r.Steps(1);
    }
    EXPECT_EQ(r.Errors() + r.Warnings(), 0);
    std::multiset<std::string> out;
    for (const PlayedSound& p : r.audio->Played()) out.insert(p.clip);
    return out;
}

TEST(Aud, PlaysOneOfItsClipsOnceAsItStarts) {
    const std::multiset<std::string> one = Play(MakeSoundObjectTemplate("Thud", {"thud"}), 12);
    EXPECT_EQ(one.size(), 12u);
    EXPECT_EQ(one.count("thud"), 12u);  // one clip: always that one

    const std::multiset<std::string> groans = Play(MakeDeathSoundTemplate(), 60, 7);
    EXPECT_EQ(groans.size(), 60u);
    for (const char* clip : {"groan", "groan2", "groan3"}) {
        EXPECT_GT(groans.count(clip), 5u) << clip;  // each of three, picked at random
    }
}

TEST(Aud, TheSourceItPlaysOnIsItsOwnObjects) {
    Rig r([](Scene& s) { s.Instantiate(*MakeSoundObjectTemplate("Stab", {"stab"}), Vec3{}, 0); });
    r.Steps(1);
    GameObject& g = *r.Find("Stab(Clone)");
    EXPECT_EQ(g.GetComponent<Aud>()->audioSource.get(), g.GetComponent<AudioSource>());
    EXPECT_EQ(r.Played("stab"), 1);
}

TEST(Aud, NothingToPlayIsOneErrorLineNamingTheObject) {
    struct Case {
        bool clips, source;
        const char* line;
    };
    const Case cases[] = {
        {false, true, "Mute(Clone): the sound object has no clips to play"},
        {true, false, "Mute(Clone): the sound object has no audio source"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TemplateRef t = MakeTemplate("Mute", [&](GameObject& g) {
            if (c.source) g.AddComponent<AudioSource>();
            Aud& aud = g.AddComponent<Aud>();
            if (c.clips) aud.sounds.push_back(ClipLibrary::Shared().Get("click"));
        });
        Rig r([&](Scene& s) { s.Instantiate(*t, Vec3{}, 0); });
        r.Steps(30);
        EXPECT_EQ(r.Errors(), 1);
        EXPECT_TRUE(r.log.Contains(c.line));
        EXPECT_TRUE(r.audio->Played().empty());
    }
}

}  // namespace
}  // namespace fy::ragdoll_test
