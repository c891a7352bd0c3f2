// The sandbox's hands as the scene sets them up: a dragged prop follows the
// pointer and flies on when let go, the van a little behind; a figure
// dragged into a wall and into the ground stays in one piece; and at every
// zoom the camera allows, on four screen shapes, the view lies inside the
// world rectangle and shows only scenery.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ads/ad_client.h"
#include "platform/physics/physics.h"
#include "platform/view/renderer.h"
#include "sandbox/handling/drag_player.h"
#include "sandbox/handling/zoom_pan.h"
#include "support/sandbox_game.h"
#include "support/script_feeder.h"

namespace fy::sandbox_test {
namespace {

// The thing spawned last, settled on the ground, and a hand to drag it.
struct Dragging {
    SandboxGame g;
    test::ScriptFeeder feed{*g.e};
    Ref<GameObject> thing;

    explicit Dragging(const char* action) {
        feed.Run("frames 40");
        FindAction(g.ui(), action)();
        feed.Run("frames 120");
        thing = &g.trash().Children().back()->gameObject();
    }
    Camera& camera() { return *Camera::Main(g.scene()); }
    std::string Px(Vec2 world) {
        Vec3 p = camera().WorldToScreenPoint({world.x, world.y, 0});
        return FloatText(p.x) + " " + FloatText(p.y);
    }
    WheelJoint2D& joint() {
        return *g.scene().Find(DragPlayer::kAnchorName)->GetComponent<WheelJoint2D>();
    }
    // Where the grab point of the held body is now.
    Vec2 GrabPoint() {
        Rigidbody2D* held = joint().connectedBody();
        Vec2 a = joint().connectedAnchor();
        return held->transform().TransformPoint({a.x, a.y, 0}).xy();
    }
    // The part of the figure spawned last, by name; its root is the chest.
    Rigidbody2D* Part(const std::string& name) {
        if (name == "Chest") return thing->GetComponent<Rigidbody2D>();
        for (Transform* t : thing->transform().Children())
            if (t->gameObject().name == name) return t->gameObject().GetComponent<Rigidbody2D>();
        return nullptr;
    }
    // A point of `body` near its centre of mass that no other part covers,
    // here and a little around, so rounding cannot move the press off it;
    // false when other parts cover it everywhere.
    static bool ClearPointOf(Rigidbody2D& body, Vec2& point) {
        for (float r = 0; r < 0.3f; r += 0.02f) {
            for (int k = 0; k < 12; ++k) {
                const float a = static_cast<float>(k) * mathf::Pi / 6;
                const Vec2 p = body.worldCenterOfMass() + Vec2{std::cos(a), std::sin(a)} * r;
                bool clear = true;
                for (Vec2 o :
                     {Vec2{0, 0}, Vec2{0.03f, 0}, Vec2{-0.03f, 0}, Vec2{0, 0.03f}, Vec2{0, -0.03f}})
                    clear = clear && Physics2D::Raycast(p + o, {0, 0}).rigidbody == &body;
                if (clear) {
                    point = p;
                    return true;
                }
            }
        }
        return false;
    }
    // Moves the pointer in a straight line, one step a frame.
    void MoveTo(Vec2& pointer, Vec2 to, float speed) {
        const int frames =
            std::max(1, static_cast<int>(std::ceil(Distance(pointer, to) / speed * 60)));
        const Vec2 from = pointer;
        for (int k = 1; k <= frames; ++k) {
            pointer = from + (to - from) * (static_cast<float>(k) / static_cast<float>(frames));
            feed.Run("mouse move " + Px(pointer) + "\nframes 1");
        }
    }
};

// On a phone: a finger holding a body when the video card comes up carries
// on dragging it under the card and lets it go when it lifts; nothing is
// left held, and once the card is closed a pinch zooms again.
TEST(SampleSceneHandling, TheVideoCardLeavesADragToTheFingerThatHoldsIt) {
    SandboxGame g("SampleScene", 1280, 720, Platform::Android);
    test::ScriptFeeder feed{*g.e};
    feed.Run("frames 40");
    FindAction(g.ui(), "BasketBalll")();
    feed.Run("frames 120");
    Rigidbody2D& ball =
        *g.trash().Children().back()->gameObject().GetComponent<Rigidbody2D>();
    Camera& cam = *Camera::Main(g.scene());
    auto px = [&](Vec2 world) {
        Vec3 p = cam.WorldToScreenPoint({world.x, world.y, 0});
        return FloatText(p.x) + " " + FloatText(p.y);
    };
    AdClient& ads = AdClient::Of(*g.e);
    ASSERT_FALSE(ads.IsVideoShowing());
    Vec2 finger = ball.position();
    feed.Run("touch 0 began " + px(finger) + "\nframes 1");
    DragPlayer& hand = *cam.GetComponent<DragPlayer>();
    // Small steps to and fro until the card is up, and a second beyond.
    int underCard = 0;
    for (int k = 0; k < 60 * 15 && underCard < 60; ++k) {
        finger.x += (k / 60) % 2 ? -0.02f : 0.02f;
        feed.Run("touch 0 moved " + px(finger) + "\nframes 1");
        if (ads.IsVideoShowing()) ++underCard;
    }
    ASSERT_EQ(underCard, 60) << "the card never came up";
    EXPECT_TRUE(hand.isdragging);
    EXPECT_LT(Distance(ball.position(), finger), 1.f);
    feed.Run("touch 0 ended " + px(finger) + "\nframes 1");
    EXPECT_FALSE(hand.isdragging);
    EXPECT_FALSE(g.scene().Find(DragPlayer::kAnchorName)->GetComponent<WheelJoint2D>()->enabled);
    EXPECT_TRUE(ZoomPan::instance->shouldidrag);

    // The card's close button, then a pinch on the background.
    const ScreenRectPx close = AdClient::CloseButtonRect(1280, 720);
    const Vec2 x = (close.min + close.max) * 0.5f;
    const std::string onX = FloatText(x.x) + " " + FloatText(x.y);
    feed.Run("touch 3 began " + onX + "\nframes 1\ntouch 3 ended " + onX + "\nframes 1");
    ASSERT_FALSE(ads.IsVideoShowing());
    const float size = cam.orthographicSize;
    feed.Run("touch 1 began 500 400\ntouch 2 began 700 400\nframes 1\ntouch 1 moved 450 400\n"
             "touch 2 moved 750 400\nframes 1\ntouch 1 ended 450 400\ntouch 2 ended 750 400\n"
             "frames 1");
    EXPECT_NE(cam.orthographicSize, size);
}

// A body picked up on a phone held upright nudges the camera by a few
// pixels at most, which is no view of the player's: turned to landscape,
// the view is fitted anew and the ground and what stands on it are in view.
// A real pan stays the player's, with the ground kept in view after a turn.
TEST(SampleSceneHandling, ATurnAfterAPickKeepsTheGroundInView) {
    for (bool pan : {false, true}) {
        SCOPED_TRACE(pan ? "after a pan upwards" : "after a pick");
        SandboxGame g("SampleScene", 720, 1280, Platform::Android);
        test::ScriptFeeder feed{*g.e};
        feed.Run("frames 40");
        FindAction(g.ui(), "BasketBalll")();
        feed.Run("frames 120");
        Rigidbody2D& ball =
            *g.trash().Children().back()->gameObject().GetComponent<Rigidbody2D>();
        Camera& cam = *Camera::Main(g.scene());
        const Vec3 at = cam.WorldToScreenPoint({ball.position().x, ball.position().y, 0});
        const std::string p0 = FloatText(at.x) + " " + FloatText(at.y);
        const std::string p1 = FloatText(at.x + 6) + " " + FloatText(at.y + 40);
        feed.Run("touch 0 began " + p0 + "\nframes 1\ntouch 0 moved " + p1 +
                 "\nframes 20\ntouch 0 ended " + p1 + "\nframes 60");
        if (pan)
            feed.Run("touch 0 began 360 1200\nframes 1\ntouch 0 moved 360 800\nframes 1\n"
                     "touch 0 moved 360 400\nframes 1\ntouch 0 ended 360 400\nframes 5");
        g.e->screen().width = 1280;
        g.e->screen().height = 720;
        feed.Run("frames 60");
        const float ground = cam.WorldToScreenPoint({0, 0, 0}).y;
        EXPECT_GE(ground, 0);
        EXPECT_LE(ground, 720 * 0.5f);
        const Vec3 b = cam.WorldToScreenPoint({ball.position().x, ball.position().y, 0});
        EXPECT_TRUE(b.x >= 0 && b.x <= 1280 && b.y >= 0 && b.y <= 720) << b.x << " " << b.y;
    }
}

// Held still, a dragged thing hangs at rest under the pointer; swung round
// a circle at a steady speed, its grab point keeps within a tenth of a
// second of the pointer (the van, five times the plank's weight and more,
// within a fifth); let go as it moves up, it flies on that way.
struct FollowCase {
    const char* action;
    float speed;  // units/s along the circle
    float lagSeconds;
};

TEST(SampleSceneHandling, ADraggedThingFollowsThePointerAndFliesOnWhenLetGo) {
    const FollowCase cases[] = {
        {"Woodd", 3, 0.1f},  {"Woodd", 6, 0.1f},  {"Woodd", 9, 0.1f},
        {"VanBoi", 3, 0.2f}, {"VanBoi", 6, 0.2f}, {"BasketBalll", 6, 0.1f},
    };
    // All of it done before the video offer covers the screen at 10 s.
    const Vec2 centre{0, 3.5f};
    const float radius = 2;
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " at " + FloatText(c.speed));
        Dragging d(c.action);
        ASSERT_TRUE(d.thing);
        Rigidbody2D& body = *d.thing->GetComponent<Rigidbody2D>();
        Vec2 pointer = body.position();
        d.feed.Run("mouse down left " + d.Px(pointer) + "\nframes 1");
        ASSERT_EQ(d.joint().connectedBody(), &body);
        d.MoveTo(pointer, centre + Vec2{0, -radius}, 6);
        // Held still, it comes to rest under the pointer without ringing.
        d.feed.Run("frames 30");
        Vec2 lowest = d.GrabPoint(), highest = lowest;
        for (int f = 0; f < 20; ++f) {
            d.feed.Run("frames 1");
            const Vec2 g = d.GrabPoint();
            lowest = {std::min(lowest.x, g.x), std::min(lowest.y, g.y)};
            highest = {std::max(highest.x, g.x), std::max(highest.y, g.y)};
        }
        EXPECT_LT(Distance(lowest, highest), 0.01f);
        EXPECT_LT(Distance(d.GrabPoint(), pointer), 0.05f);
        // A turn and a quarter counter-clockwise from the bottom; the whole
        // turn after the first quarter is watched. It ends on the right,
        // moving up.
        const float turn = 2 * mathf::Pi * radius / c.speed;  // seconds
        const int frames = static_cast<int>(std::round(turn * 60));
        float worst = 0;
        for (int f = 1; f <= frames + frames / 4; ++f) {
            const float a = -mathf::Pi / 2 + 2 * mathf::Pi * static_cast<float>(f) / frames;
            pointer = centre + Vec2{std::cos(a), std::sin(a)} * radius;
            d.feed.Run("mouse move " + d.Px(pointer) + "\nframes 1");
            if (f > frames / 4) worst = std::max(worst, Distance(d.GrabPoint(), pointer));
        }
        EXPECT_LT(worst, c.speed * c.lagSeconds);
        // Let go on the circle's right side, where it moves up.
        ASSERT_LT(d.g.e->time(), 10);
        d.feed.Run("mouse up left " + d.Px(pointer) + "\nframes 3");
        EXPECT_FALSE(d.joint().IsEnabled());
        EXPECT_GT(body.velocity().y, c.speed * 0.5f);
        EXPECT_EQ(d.g.Problems(), 0);
    }
}

// A figure dragged by a limb beyond the right wall and then down into the
// ground: its hinges hold (a gap of half a limb at the worst, nearly none
// once held still), nothing of it flies off, and it stays in the yard.
TEST(SampleSceneHandling, AFigureDraggedIntoTheWallAndTheGroundStaysInOnePiece) {
    int tested = 0;
    for (const char* part : {"ShinFront", "Head", "ForearmFront", "ForearmBack", "UpperArmFront"}) {
        SCOPED_TRACE(part);
        Dragging d("BananaHuman");
        GameObject* limb = nullptr;
        for (Transform* t : d.thing->transform().Children())
            if (t->gameObject().name == part) limb = &t->gameObject();
        ASSERT_NE(limb, nullptr);
        // A point of the limb that no other part covers, wherever the
        // figure lies; as the figure fell, other parts may cover this one
        // everywhere.
        Vec2 pointer;
        if (!Dragging::ClearPointOf(*limb->GetComponent<Rigidbody2D>(), pointer)) continue;
        ++tested;
        d.feed.Run("mouse down left " + d.Px(pointer) + "\nframes 1");
        ASSERT_EQ(d.joint().connectedBody(), limb->GetComponent<Rigidbody2D>());
        std::vector<Rigidbody2D*> bodies = d.thing->GetComponentsInChildren<Rigidbody2D>();
        std::vector<HingeJoint2D*> hinges = d.thing->GetComponentsInChildren<HingeJoint2D>();
        float stretch = 0, topSpeed = 0;
        auto watch = [&] {
            for (HingeJoint2D* h : hinges) {
                Vec3 a = h->transform().TransformPoint({h->anchor.x, h->anchor.y, 0});
                Vec3 b = h->connectedBody()->transform().TransformPoint(
                    {h->connectedAnchor.x, h->connectedAnchor.y, 0});
                stretch = std::max(stretch, Distance(a, b));
            }
            for (Rigidbody2D* b : bodies) topSpeed = std::max(topSpeed, b->velocity().Magnitude());
        };
        // The widest hinge gap once the figure has been held still a while.
        auto gapAtRest = [&] {
            float gap = 0;
            for (HingeJoint2D* h : hinges) {
                Vec3 a = h->transform().TransformPoint({h->anchor.x, h->anchor.y, 0});
                Vec3 b = h->connectedBody()->transform().TransformPoint(
                    {h->connectedAnchor.x, h->connectedAnchor.y, 0});
                gap = std::max(gap, Distance(a, b));
            }
            return gap;
        };
        float restingStretch = 0;
        const Vec2 path[] = {{0, 3}, {14, 3}, {14, 2}, {6, -3}, {-6, -3}, {-6, 2}};
        for (Vec2 to : path) {
            const int frames = static_cast<int>(std::ceil(Distance(pointer, to) / 8 * 60));
            const Vec2 from = pointer;
            for (int k = 1; k <= frames; ++k) {
                pointer = from + (to - from) * (static_cast<float>(k) / static_cast<float>(frames));
                d.feed.Run("mouse move " + d.Px(pointer) + "\nframes 1");
                watch();
            }
            for (int k = 0; k < 30; ++k) {
                d.feed.Run("frames 1");
                watch();
            }
            restingStretch = std::max(restingStretch, gapAtRest());
        }
        d.feed.Run("mouse up left " + d.Px(pointer) + "\nframes 60");
        // Pulled without a limit the figure comes apart by two units and
        // more and is thrown over the wall at the solver's top speed.
        EXPECT_LT(stretch, 0.5f);
        EXPECT_LT(restingStretch, 0.25f);
        EXPECT_LT(topSpeed, 70);
        for (Rigidbody2D* b : bodies) {
            EXPECT_LT(std::fabs(b->position().x), 10.4f) << b->gameObject().name;
            EXPECT_GT(b->position().y, -0.2f) << b->gameObject().name;
        }
        EXPECT_EQ(d.g.Problems(), 0);
    }
    EXPECT_GE(tested, 3);
}

// How far the figure's worst limb lies past its hinge's limits, degrees (0
// when every one is inside them). The figure is never mirrored by its
// scale, so each hinge's limits are those of its joint angle.
float WorstWinding(GameObject& figure, std::string* which = nullptr) {
    float worst = 0;
    for (HingeJoint2D* h : figure.GetComponentsInChildren<HingeJoint2D>()) {
        const float a = h->jointAngle();
        const float past = std::max(h->lowerAngle - a, a - h->upperAngle);
        if (past > worst) {
            worst = past;
            if (which) *which = h->gameObject().name + " at " + FloatText(a);
        }
    }
    return worst;
}

// A standing figure grabbed by its chest or its head and swung round a
// circle for a second, slowly, fast and very fast, then let go: once it has
// come down and lain or stood a while, every limb is back inside its
// hinge's range. Turned upright the short way each, limbs whose way to
// upright crossed the figure's own ended wound a whole turn against the
// body and stayed so, arms over the head, held by the turning against the
// hinge.
TEST(SampleSceneHandling, AFigureSwungRoundAndLetGoEndsWithEveryLimbInsideItsHinge) {
    struct SwingCase {
        std::string part;
        float turnsPerSecond;
    };
    std::vector<SwingCase> cases;
    for (const char* part : {"Chest", "Head", "ForearmFront", "ShinFront"})
        for (float turnsPerSecond : {1.f, 2.f, 3.f}) cases.push_back({part, turnsPerSecond});
    const Vec2 centre{0, 4.5f};
    const float radius = 3;
    for (const SwingCase& c : cases) {
        SCOPED_TRACE(c.part + " at " + FloatText(c.turnsPerSecond) + " turns/s");
        Dragging d("BananaHuman");
        Rigidbody2D* part = d.Part(c.part);
        ASSERT_NE(part, nullptr);
        Vec2 pointer;
        ASSERT_TRUE(Dragging::ClearPointOf(*part, pointer));
        d.feed.Run("mouse down left " + d.Px(pointer) + "\nframes 1");
        ASSERT_EQ(d.joint().connectedBody(), part);
        d.MoveTo(pointer, centre + Vec2{0, -radius}, 6);
        for (int f = 1; f <= 60; ++f) {
            const float a = -mathf::Pi / 2 + 2 * mathf::Pi * c.turnsPerSecond * f / 60.f;
            pointer = centre + Vec2{std::cos(a), std::sin(a)} * radius;
            d.feed.Run("mouse move " + d.Px(pointer) + "\nframes 1");
        }
        ASSERT_LT(d.g.e->time(), 10);
        d.feed.Run("mouse up left " + d.Px(pointer) + "\nframes 300");
        std::string which;
        EXPECT_LT(WorstWinding(*d.thing, &which), 10) << which;
        EXPECT_EQ(d.g.Problems(), 0);
    }
}

// A figure picked up by one part and carried across the yard at 600 pixels
// a second keeps its grab point within 30 pixels of the pointer; stopped and
// held still, it hangs calm within 2 s (its swing about the grab point
// within 10 degrees either way, the grab point's bob within 0.1 units);
// carried up at the same speed and let go, it flies on upward at more than
// half the pointer's speed. With the spring reckoned on the part held alone
// and nothing to calm the limbs, a figure swung round and bobbed for more
// than 10 s and trailed the pointer by up to 100 pixels.
TEST(SampleSceneHandling, AFigureHeldByOneLimbHangsCalmSoonAndKeepsCloseToThePointer) {
    const float speed = 10;  // units/s: 600 pixels a second on a 720 pixel high view
    for (const char* name : {"Head", "Chest", "ForearmFront", "ShinFront"}) {
        SCOPED_TRACE(name);
        Dragging d("BananaHuman");
        Rigidbody2D* part = d.Part(name);
        ASSERT_NE(part, nullptr);
        Vec2 pointer;
        ASSERT_TRUE(Dragging::ClearPointOf(*part, pointer));
        d.feed.Run("mouse down left " + d.Px(pointer) + "\nframes 1");
        ASSERT_EQ(d.joint().connectedBody(), part);
        std::vector<Rigidbody2D*> bodies = d.thing->GetComponentsInChildren<Rigidbody2D>();
        auto pixels = [&](Vec2 a, Vec2 b) {
            return Distance(d.camera().WorldToScreenPoint({a.x, a.y, 0}),
                            d.camera().WorldToScreenPoint({b.x, b.y, 0}));
        };
        // The figure's swing about the grab point: degrees from straight below.
        auto swing = [&] {
            Vec2 sum{};
            float mass = 0;
            for (Rigidbody2D* b : bodies) {
                sum += b->worldCenterOfMass() * b->Mass();
                mass += b->Mass();
            }
            const Vec2 down = sum * (1 / mass) - d.GrabPoint();
            return std::atan2(down.x, -down.y) * mathf::Rad2Deg;
        };
        d.MoveTo(pointer, {-4, 5}, 6);
        d.feed.Run("frames 60");
        float lag = 0;
        const Vec2 from = pointer, to{4, 5};
        const int frames = static_cast<int>(std::ceil(Distance(from, to) / speed * 60));
        for (int f = 1; f <= frames; ++f) {
            pointer = from + (to - from) * (static_cast<float>(f) / static_cast<float>(frames));
            d.feed.Run("mouse move " + d.Px(pointer) + "\nframes 1");
            lag = std::max(lag, pixels(d.GrabPoint(), pointer));
        }
        EXPECT_LT(lag, 30);
        // Two seconds after the stop, and for a second on, it hangs calm.
        d.feed.Run("frames 120");
        float swingLow = swing(), swingHigh = swingLow;
        float bobLow = d.GrabPoint().y - pointer.y, bobHigh = bobLow;
        for (int f = 0; f < 60; ++f) {
            d.feed.Run("frames 1");
            swingLow = std::min(swingLow, swing());
            swingHigh = std::max(swingHigh, swing());
            bobLow = std::min(bobLow, d.GrabPoint().y - pointer.y);
            bobHigh = std::max(bobHigh, d.GrabPoint().y - pointer.y);
        }
        EXPECT_LT(swingHigh - swingLow, 20);
        EXPECT_LT(bobHigh - bobLow, 0.2f);
        // Flung upward.
        d.MoveTo(pointer, pointer + Vec2{0, 3}, speed);
        ASSERT_LT(d.g.e->time(), 10);
        d.feed.Run("mouse up left " + d.Px(pointer) + "\nframes 3");
        Vec2 momentum{};
        float mass = 0;
        for (Rigidbody2D* b : bodies) {
            momentum += b->velocity() * b->Mass();
            mass += b->Mass();
        }
        EXPECT_GT(momentum.y / mass, speed * 0.5f);
        EXPECT_EQ(d.g.Problems(), 0);
    }
}

// Sixteen by nine and nineteen and a half by nine, landscape and portrait:
// at the nearest, a middle and the farthest zoom, pushed into every corner,
// the view lies inside the world rectangle and no patch of it shows the
// camera's bare background; nor does the one frame of a zoom out past the
// farthest, which the clamp places by the larger view.
TEST(SampleSceneHandling, EveryAllowedViewShowsOnlyScenery) {
    const Vec2 screens[] = {{320, 180}, {390, 180}, {180, 320}, {180, 390}};
    for (Vec2 screen : screens) {
        SandboxGame g("SampleScene", static_cast<int>(screen.x), static_cast<int>(screen.y));
        test::ScriptFeeder feed(*g.e);
        feed.Run("frames 60");  // the curtain has opened
        Camera& cam = *Camera::Main(g.scene());
        ZoomPan& zoom = *cam.GetComponent<ZoomPan>();
        ASSERT_TRUE(zoom.useBounds);
        const uint32_t bare = (static_cast<uint32_t>(cam.backgroundColor.r * 255 + 0.5f) << 24) |
                              (static_cast<uint32_t>(cam.backgroundColor.g * 255 + 0.5f) << 16) |
                              (static_cast<uint32_t>(cam.backgroundColor.b * 255 + 0.5f) << 8);
        auto barePatches = [&] {
            // The software rasteriser may leave single pixels open along the
            // edge two triangles share; an open patch of background is two
            // by two pixels or more.
            Bitmap shot = g.e->Get<Renderer>()->Capture();
            EXPECT_FALSE(shot.empty());
            auto isBare = [&](int x, int y) { return (shot.RawAt(x, y) & 0xffffff00u) == bare; };
            int patches = 0;
            for (int y = 0; y + 1 < shot.height; ++y)
                for (int x = 0; x + 1 < shot.width; ++x)
                    if (isBare(x, y) && isBare(x + 1, y) && isBare(x, y + 1) &&
                        isBare(x + 1, y + 1))
                        ++patches;
            return patches;
        };
        const Vec2 towards[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {0, 0}};
        for (float size : {ZoomPan::kMinSize, 11.f, ZoomPan::kMaxSize}) {
            for (Vec2 toward : towards) {
                SCOPED_TRACE(FloatText(screen.x) + "x" + FloatText(screen.y) + " size " +
                             FloatText(size) + " toward " + FloatText(toward.x) + "," +
                             FloatText(toward.y));
                cam.orthographicSize = size;
                cam.transform().SetPosition({toward.x * 100, toward.y * 100, -10});
                feed.Run("frames 2");
                const Vec2 low = cam.ScreenToWorldPoint({0, 0, 0}).xy();
                const Vec2 high = cam.ScreenToWorldPoint({screen.x, screen.y, 0}).xy();
                EXPECT_GE(low.x, zoom.boundMinX - 1e-3f);
                EXPECT_GE(low.y, zoom.boundMinY - 1e-3f);
                EXPECT_LE(high.x, zoom.boundMaxX + 1e-3f);
                EXPECT_LE(high.y, zoom.boundMaxY + 1e-3f);
                if (toward.x != 0) {
                    // Pushed into the corner: the view touches the rectangle's sides.
                    EXPECT_NEAR(toward.x < 0 ? low.x : high.x,
                                toward.x < 0 ? zoom.boundMinX : zoom.boundMaxX, 1e-3f);
                    EXPECT_NEAR(toward.y < 0 ? low.y : high.y,
                                toward.y < 0 ? zoom.boundMinY : zoom.boundMaxY, 1e-3f);
                }
                EXPECT_EQ(barePatches(), 0);
            }
        }
        // A wheel frame out past 20 is drawn at 20 from where the larger
        // view was placed; the frame after, the view is back inside.
        for (Vec2 toward : towards) {
            SCOPED_TRACE(FloatText(screen.x) + "x" + FloatText(screen.y) + " past 20 toward " +
                         FloatText(toward.x) + "," + FloatText(toward.y));
            cam.orthographicSize = ZoomPan::kMaxSize;
            cam.transform().SetPosition({toward.x * 100, toward.y * 100, -10});
            feed.Run("frames 2\nmouse move " + FloatText(screen.x / 2) + " " +
                     FloatText(screen.y / 2) + "\nwheel -1\nframes 1");
            EXPECT_EQ(cam.orthographicSize, ZoomPan::kMaxSize);
            EXPECT_EQ(barePatches(), 0);
            feed.Run("frames 1");
            EXPECT_GE(cam.ScreenToWorldPoint({0, 0, 0}).x, zoom.boundMinX - 1e-3f);
            EXPECT_LE(cam.ScreenToWorldPoint({screen.x, screen.y, 0}).y, zoom.boundMaxY + 1e-3f);
        }
        EXPECT_EQ(g.Problems(), 0);
    }
}

}  // namespace
}  // namespace fy::sandbox_test
