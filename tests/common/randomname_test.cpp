// Randomname: the alphabet without "m", suffix lengths 0 to 8, and lookups
// by the name an object had before it started.
#include "common/randomname.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/core/engine_all.h"

namespace fy {
namespace {

TEST(Randomname, AlphabetHasThirtyFiveGlyphsAndNoM) {
    std::string glyphs = Randomname::glyphs;
    EXPECT_EQ(glyphs, "abcdefghijklnopqrstuvwxyz0123456789");
    EXPECT_EQ(Randomname::kGlyphCount, 35);
    EXPECT_EQ(glyphs.find('m'), std::string::npos);
}

TEST(Randomname, SuffixesUseEveryGlyphAndEveryCountFromZeroToEight) {
    Engine e(EngineConfig{.seed = 7});
    TemplateRef gun =
        MakeTemplate("Gun", [](GameObject& root) { root.AddComponent<Randomname>(); });
    std::vector<Ref<GameObject>> clones;
    e.LoadSceneNow("t", [&](Scene& s) {
        for (int k = 0; k < 1800; ++k) clones.push_back(s.Instantiate(*gun));
    });
    // Awake leaves the names alone; start appends.
    EXPECT_EQ(clones[0]->name, "Gun(Clone)");
    e.Tick();

    const std::string base = "Gun(Clone)";
    std::map<size_t, int> counts;
    std::map<char, int> glyphUse;
    for (auto& c : clones) {
        const std::string& n = c->name;
        ASSERT_EQ(n.compare(0, base.size(), base), 0) << n;
        std::string suffix = n.substr(base.size());
        ++counts[suffix.size()];
        for (char ch : suffix) ++glyphUse[ch];
    }
    // Nine lengths, each about one ninth (200) of the clones.
    ASSERT_EQ(counts.size(), 9u);
    EXPECT_EQ(counts.begin()->first, 0u);
    EXPECT_EQ(counts.rbegin()->first, 8u);
    for (auto& [len, n] : counts) EXPECT_GT(n, 120) << "length " << len;
    // Every glyph occurs (about 206 times each), "m" never does.
    EXPECT_EQ(glyphUse.size(), 35u);
    EXPECT_EQ(glyphUse.count('m'), 0u);
    for (char ch : std::string(Randomname::glyphs)) EXPECT_GT(glyphUse[ch], 120) << ch;
}

TEST(Randomname, LookupByTheOldNameFailsOnceTheSuffixIsOn) {
    // Seeds differ in the count drawn; look at one that draws a suffix and
    // one that draws none (one chance in nine).
    bool sawSuffix = false, sawNone = false;
    for (uint64_t seed = 1; seed < 60 && !(sawSuffix && sawNone); ++seed) {
        Engine e(EngineConfig{.seed = seed});
        Ref<GameObject> gun;
        e.LoadSceneNow("t", [&](Scene& s) {
            gun = &s.CreateObject("GunR");
            gun->AddComponent<Randomname>();
        });
        EXPECT_EQ(e.scene()->Find("GunR"), gun.get());
        e.Tick();
        const std::string now = gun->name;
        EXPECT_EQ(e.scene()->Find(now), gun.get());
        if (now == "GunR") {
            sawNone = true;
        } else {
            sawSuffix = true;
            EXPECT_EQ(e.scene()->Find("GunR"), nullptr);
        }
        // One-shot: later frames leave the name alone.
        for (int k = 0; k < 5; ++k) e.Tick();
        EXPECT_EQ(gun->name, now);
    }
    EXPECT_TRUE(sawSuffix);
    EXPECT_TRUE(sawNone);
}

}  // namespace
}  // namespace fy
