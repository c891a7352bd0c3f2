// Marks hung on a struck part: each rides on the part, and the cap of the
// mark's template (none, the sandbox's eight, a small one) decides how many
// of the part's newest marks stay; what is past it goes at the frame's end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sandbox/props/effect_templates.h"
#include "sandbox/ragdoll/ragdoll_rig.h"

namespace fy::ragdoll_test {
namespace {

constexpr int kNoCap = -1;

// A splat whose root carries no MarkCap (kNoCap), or one of `cap`.
TemplateRef Splat(const char* name, int cap) {
    return MakeTemplate(name, [cap](GameObject& g) {
        if (cap != kNoCap) g.AddComponent<MarkCap>().perPart = cap;
    });
}

TEST(HangMark, AMarksTemplateCapDecidesHowManyOfAPartsNewestMarksStay) {
    struct Case {
        const char* name;
        TemplateRef mark;
        size_t kept;  // of the 20 hung below
    };
    const Case cases[] = {
        {"the sandbox's blood", MakeBloodMarkTemplate(), static_cast<size_t>(kMarksPerPart)},
        {"no cap", Splat("Plain", kNoCap), 20},
        {"a cap of three", Splat("Three", 3), 3},
        {"a cap of zero keeps all", Splat("Zero", 0), 20},
    };
    EXPECT_EQ(kMarksPerPart, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r([](Scene& s) { s.CreateObject("Part").transform().SetPosition({1, 2, 0}); });
        r.Steps(1);
        GameObject& part = *r.Find("Part");
        std::vector<Ref<GameObject>> marks;
        // One, then two in one frame, then one a frame: 20 in all.
        auto hang = [&](int n) {
            for (int k = 0; k < n; ++k) {
                GameObject* m = HangMark(c.mark, part);
                ASSERT_NE(m, nullptr);
                EXPECT_EQ(m->transform().Parent(), &part.transform());
                EXPECT_EQ(m->transform().Position(), (Vec3{1, 2, 0}));
                marks.emplace_back(m);
            }
            r.Steps(1);
        };
        hang(1);
        hang(2);
        while (marks.size() < 20) hang(1);
        ASSERT_EQ(marks.size(), 20u);
        EXPECT_EQ(static_cast<size_t>(part.transform().ChildCount()), c.kept);
        for (size_t k = 0; k < marks.size(); ++k)
            EXPECT_EQ(static_cast<bool>(marks[k]), k >= marks.size() - c.kept) << "mark " << k;
        EXPECT_EQ(r.Errors(), 0);
    }
}

// The cap counts marks of one template only: a part struck by two kinds
// keeps its newest of each, and a capped kind never removes an uncapped one.
TEST(HangMark, EachTemplateIsCappedOnItsOwn) {
    Rig r([](Scene& s) { s.CreateObject("Part"); });
    r.Steps(1);
    GameObject& part = *r.Find("Part");
    const TemplateRef capped = Splat("Capped", 2), plain = Splat("Plain", kNoCap);
    for (int k = 0; k < 6; ++k) {
        HangMark(capped, part);
        HangMark(plain, part);
        r.Steps(1);
    }
    int cappedLeft = 0, plainLeft = 0;
    for (Transform* t : part.transform().Children()) {
        cappedLeft += t->gameObject().name == "Capped(Clone)";
        plainLeft += t->gameObject().name == "Plain(Clone)";
    }
    EXPECT_EQ(cappedLeft, 2);
    EXPECT_EQ(plainLeft, 6);
    EXPECT_EQ(HangMark(nullptr, part), nullptr);
}

}  // namespace
}  // namespace fy::ragdoll_test
