// The frozen look in the sandbox's own pixels: a thing under the ice tint is
// drawn with every pixel of it the tint's blend of what it was, and ringed
// with frost; the thing beside it is drawn as before; taken off, the thing
// is drawn as it was.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/view/bitmap.h"
#include "platform/view/renderer.h"
#include "sandbox/handling/frozen_look.h"
#include "sandbox/handling/thing_menu.h"
#include "sandbox/tools/frozen.h"
#include "sandbox/tools/yard_tools.h"
#include "support/sandbox_game.h"
#include "support/script_feeder.h"

namespace fy::sandbox_test {
namespace {

bool Near(Color a, Color b, float tol) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol &&
           std::fabs(a.b - b.b) <= tol;
}

struct Yard {
    SandboxGame g;
    test::ScriptFeeder feed{*g.e};
    Ref<GameObject> plank, other;
    Yard() {
        feed.Run("frames 40");
        plank = Spawn("Woodd", {-3, 0.3f});
        other = Spawn("Woodd", {3, 0.3f});
        feed.Run("frames 40");
    }
    GameObject* Spawn(const char* action, Vec2 at) {
        FindAction(g.ui(), action)();
        GameObject& thing = g.trash().Children().back()->gameObject();
        thing.transform().SetPosition({at.x, at.y, 0});
        return &thing;
    }
    Bitmap Shot() { return g.e->Get<Renderer>()->Capture(); }
    ThingMenu::Box BoxOf(GameObject& thing) {
        ThingMenu::Box b;
        EXPECT_TRUE(ThingMenu::instance->ScreenBounds(thing, b));
        return b;
    }
};

// Pixels of `box` grown by `grow` on each side.
template <class F>
void EachPixel(const ThingMenu::Box& box, int grow, F f) {
    for (int y = static_cast<int>(box.min.y) - grow; y <= static_cast<int>(box.max.y) + grow; ++y)
        for (int x = static_cast<int>(box.min.x) - grow; x <= static_cast<int>(box.max.x) + grow; ++x)
            f(x, y);
}

TEST(FrozenLook, AFrozenThingIsDrawnIcedAndRingedAndThawedAsItWas) {
    Yard yard;
    const DrawTint ice = FrozenTint();
    const ThingMenu::Box plank = yard.BoxOf(*yard.plank), beside = yard.BoxOf(*yard.other);
    const Bitmap before = yard.Shot();
    ShowFrozen(*yard.plank);
    yard.feed.Run("frames 1");
    const Bitmap frozen = yard.Shot();
    // Inside the plank's box, every pixel that the plank drew (it differs
    // from the background it covers, so it changed) is the tint's blend of
    // what it was, or the frost of the rim.
    int iced = 0, rim = 0, other = 0;
    EachPixel(plank, 0, [&](int x, int y) {
        const Color was = before.At(x, y), now = frozen.At(x, y);
        if (Near(was, now, 0.01f)) return;
        if (Near(now, ice.Fill(was), 0.03f))
            ++iced;
        else if (Near(now, ice.outline, 0.08f))
            ++rim;
        else
            ++other;
    });
    const int area = static_cast<int>((plank.max.x - plank.min.x) * (plank.max.y - plank.min.y));
    EXPECT_GT(iced, area / 3);
    EXPECT_GT(rim, 40);
    // Edge pixels blend the rim with what lies behind it: only a few.
    EXPECT_LT(other, (iced + rim) / 4);
    // The rim reaches a little past where the plank drew before.
    int outside = 0;
    EachPixel(plank, 3, [&](int x, int y) {
        if (Near(before.At(x, y), frozen.At(x, y), 0.01f)) return;
        if (x < plank.min.x || x > plank.max.x || y < plank.min.y || y > plank.max.y) ++outside;
    });
    EXPECT_GT(outside, 10);
    // The plank beside it: untouched.
    EachPixel(beside, 3, [&](int x, int y) {
        ASSERT_TRUE(Near(before.At(x, y), frozen.At(x, y), 0.004f)) << x << "," << y;
    });
    HideFrozen(*yard.plank);
    yard.feed.Run("frames 1");
    const Bitmap thawed = yard.Shot();
    EachPixel(plank, 3, [&](int x, int y) {
        ASSERT_TRUE(Near(before.At(x, y), thawed.At(x, y), 0.004f)) << x << "," << y;
    });
}

// The look follows the frozen state wherever it comes from: a freeze and
// an unfreeze, a frozen thing's copy, an undo that brings a frozen thing
// back and one that takes a freeze back.
TEST(FrozenLook, FollowsTheFrozenStateOfEveryThing) {
    Yard yard;
    Renderer& r = *yard.g.e->Get<Renderer>();
    YardTools& tools = *YardTools::instance;
    auto iced = [&](GameObject* thing) {
        const DrawTint* t = thing ? r.TintOf(*thing) : nullptr;
        return t && *t == FrozenTint();
    };
    const Bitmap loose = yard.Shot();
    const ThingMenu::Box box = yard.BoxOf(*yard.plank);
    const int cx = static_cast<int>((box.min.x + box.max.x) / 2),
              cy = static_cast<int>((box.min.y + box.max.y) / 2);
    ASSERT_TRUE(tools.Freeze(yard.plank.get()));
    yard.feed.Run("frames 1");
    EXPECT_TRUE(iced(yard.plank.get()));
    EXPECT_FALSE(iced(yard.other.get()));
    const Color was = loose.At(cx, cy), now = yard.Shot().At(cx, cy);
    // The plank's middle: iced, or the frost of a part's rim.
    EXPECT_TRUE(Near(now, FrozenTint().Fill(was), 0.03f) || Near(now, FrozenTint().outline, 0.08f));
    EXPECT_FALSE(Near(now, was, 0.05f));
    GameObject* copy = tools.Duplicate(yard.plank.get());
    ASSERT_NE(copy, nullptr);
    yard.feed.Run("frames 1");
    EXPECT_TRUE(copy->GetComponent<Frozen>());
    EXPECT_TRUE(iced(copy));
    ASSERT_TRUE(tools.Unfreeze(yard.plank.get()));
    yard.feed.Run("frames 1");
    EXPECT_FALSE(iced(yard.plank.get()));
    EXPECT_TRUE(Near(yard.Shot().At(cx, cy), was, 0.01f));
    // Undo the unfreeze: the plank is back frozen, and iced.
    tools.Undo();
    yard.feed.Run("frames 1");
    int frozen = 0, tinted = 0;
    for (Transform* t : yard.g.trash().Children()) {
        frozen += t->gameObject().GetComponent<Frozen>() != nullptr;
        tinted += iced(&t->gameObject());
    }
    EXPECT_EQ(frozen, 2);
    EXPECT_EQ(tinted, 2);
    // Undo the copy and the freeze: nothing frozen, nothing iced.
    tools.Undo();
    tools.Undo();
    yard.feed.Run("frames 1");
    for (Transform* t : yard.g.trash().Children()) {
        EXPECT_EQ(t->gameObject().GetComponent<Frozen>(), nullptr);
        EXPECT_FALSE(iced(&t->gameObject()));
    }
    EXPECT_TRUE(Near(yard.Shot().At(cx, cy), was, 0.01f));
}

}  // namespace
}  // namespace fy::sandbox_test
