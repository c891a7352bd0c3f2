// Tints by subtree through the real renderer, read back pixel by pixel: the
// tinted object and everything beneath it blended and rimmed, the rest as
// before; the nearest tint winning; a tint's colour changed without making
// any shape's triangles again, its rim added and taken off with one making;
// a tint going with its object (never onto the next one in its slot) and
// with the scene; and a frame with no tint drawing exactly what it did.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/core/engine_all.h"
#include "platform/view/bitmap.h"
#include "platform/view/renderer.h"
#include "platform/view/shape_renderer.h"

namespace fy {
namespace {

using S = ShapeRenderer::Shape;

constexpr Color kRed = {1, 0, 0, 1};
constexpr Color kGreen = {0, 1, 0, 1};
constexpr Color kBack = {0, 0, 0, 1};

bool Near(Color a, Color b, float tol = 0.02f) {
    return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol && std::fabs(a.b - b.b) < tol;
}

::testing::AssertionResult Is(Color got, Color want) {
    if (Near(got, want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got.r << "," << got.g << "," << got.b
                                         << " want " << want.r << "," << want.g << "," << want.b;
}

DrawTint Ice() {
    DrawTint t;
    t.color = {0.2f, 0.6f, 1, 1};
    t.amount = 0.5f;
    t.outline = Color::White();
    t.outlineWidth = 0.4f;  // 4 pixels here
    return t;
}

// 200 x 100 pixels, 10 pixels a unit, the world's origin at pixel (100, 50):
// a parent box at x = -5 with a child box 2 units to its right, and a box
// of its own at x = 5.
struct Tinted : ::testing::Test {
    EngineConfig Config() {
        EngineConfig c;
        c.width = 200;
        c.height = 100;
        return c;
    }
    Engine engine{Config()};
    Renderer& renderer = InstallRenderer(engine);

    void Load(const std::function<void(Scene&)>& more = {}) {
        engine.LoadSceneNow("tint", [&](Scene& s) {
            GameObject& cam = s.CreateObject("Main Camera");
            cam.tag = "MainCamera";
            cam.transform().SetLocalPosition({0, 0, -10});
            Camera& c = cam.AddComponent<Camera>();
            c.orthographicSize = 5;
            c.backgroundColor = kBack;
            Box(s, "Parent", nullptr, {-5, 0, 0}, kRed);
            Box(s, "Child", &s.Find("Parent")->transform(), {2, 0, 0}, kGreen);
            Box(s, "Other", nullptr, {5, 0, 0}, kRed);
            if (more) more(s);
        });
        engine.Tick();
    }
    static ShapeRenderer& Box(Scene& s, const char* name, Transform* parent, Vec3 at, Color c) {
        GameObject& g = s.CreateObject(name, parent);
        g.transform().SetLocalPosition(at);
        ShapeRenderer& r = g.AddComponent<ShapeRenderer>();
        r.shape = ShapeRenderer::Shape::Box;
        r.size = {1, 1};
        r.color = c;
        return r;
    }
    GameObject& Obj(const char* name) { return *engine.scene()->Find(name); }
    ShapeRenderer& Shape(const char* name) { return *Obj(name).GetComponent<ShapeRenderer>(); }
    Color At(Vec2 world) {
        Bitmap img = renderer.Capture();
        return img.At(static_cast<int>(100 + world.x * 10), static_cast<int>(50 + world.y * 10));
    }
};

TEST_F(Tinted, TheSubtreeIsBlendedAndRimmedAndTheRestIsNot) {
    Load();
    const DrawTint ice = Ice();
    renderer.SetTint(Obj("Parent"), ice);
    engine.Tick();
    // Each fill halfway to the tint, the centres and the rims.
    EXPECT_TRUE(Is(At({-5, 0}), ice.Fill(kRed)));
    EXPECT_TRUE(Is(At({-3, 0}), ice.Fill(kGreen)));
    EXPECT_TRUE(Is(At({5, 0}), kRed));
    // 0.7 units from the centre: outside the unit box, inside the rim.
    EXPECT_TRUE(Is(At({-5, 0.7f}), Color::White()));
    EXPECT_TRUE(Is(At({-3, -0.7f}), Color::White()));
    EXPECT_TRUE(Is(At({5, 0.7f}), kBack));
    EXPECT_TRUE(Is(At({-5, 1.2f}), kBack));  // past the rim
    EXPECT_EQ(renderer.TintOf(Obj("Parent")) != nullptr, true);
    EXPECT_EQ(renderer.TintOf(Obj("Child")), nullptr);  // tinted by its parent, set on none

    renderer.ClearTint(Obj("Parent"));
    engine.Tick();
    EXPECT_TRUE(Is(At({-5, 0}), kRed));
    EXPECT_TRUE(Is(At({-3, 0}), kGreen));
    EXPECT_TRUE(Is(At({-5, 0.7f}), kBack));
    EXPECT_EQ(renderer.tintCount(), 0u);
}

TEST_F(Tinted, TheNearestTintAboveWins) {
    Load();
    DrawTint outer = Ice(), inner = Ice();
    inner.color = {1, 1, 0, 1};
    inner.amount = 1;
    renderer.SetTint(Obj("Parent"), outer);
    renderer.SetTint(Obj("Child"), inner);
    engine.Tick();
    EXPECT_TRUE(Is(At({-5, 0}), outer.Fill(kRed)));
    EXPECT_TRUE(Is(At({-3, 0}), Color{1, 1, 0, 1}));
    // Set again, a tint is replaced rather than added.
    outer.amount = 1;
    renderer.SetTint(Obj("Parent"), outer);
    engine.Tick();
    EXPECT_EQ(renderer.tintCount(), 2u);
    EXPECT_TRUE(Is(At({-5, 0}), outer.color));
    // Clearing the outer one leaves the inner.
    renderer.ClearTint(Obj("Parent"));
    engine.Tick();
    EXPECT_TRUE(Is(At({-5, 0}), kRed));
    EXPECT_TRUE(Is(At({-3, 0}), Color{1, 1, 0, 1}));
}

// Kept triangles: a rim the shape lacks is made once when the tint comes
// and once when it goes; a tint's colour alone, a shape's own rim under a
// narrower tint, and frames in between make none.
TEST_F(Tinted, ATintMakesTrianglesOnlyWhenItChangesAnOutline) {
    Load([](Scene& s) {
        ShapeRenderer& own = Box(s, "Rimmed", nullptr, {0, 3, 0}, kRed);
        own.outlineWidth = 0.6f;
        own.outlineColor = kGreen;
    });
    ShapeRenderer& plain = Shape("Other");
    ShapeRenderer& rimmed = Shape("Rimmed");
    const uint64_t plain0 = plain.tessellations(), rimmed0 = rimmed.tessellations();
    DrawTint ice = Ice();
    renderer.SetTint(Obj("Other"), ice);
    renderer.SetTint(Obj("Rimmed"), ice);
    engine.Tick();
    EXPECT_EQ(plain.tessellations(), plain0 + 1);
    EXPECT_EQ(rimmed.tessellations(), rimmed0);  // its own rim is wider: kept, recoloured
    EXPECT_TRUE(Is(At({0, 3.8f}), Color::White()));
    for (int k = 0; k < 3; ++k) engine.Tick();
    ice.color = kGreen;
    renderer.SetTint(Obj("Other"), ice);
    engine.Tick();
    EXPECT_EQ(plain.tessellations(), plain0 + 1);
    EXPECT_TRUE(Is(At({5, 0}), ice.Fill(kRed)));
    renderer.ClearTint(Obj("Other"));
    renderer.ClearTint(Obj("Rimmed"));
    engine.Tick();
    EXPECT_EQ(plain.tessellations(), plain0 + 2);
    EXPECT_EQ(rimmed.tessellations(), rimmed0);
    EXPECT_TRUE(Is(At({0, 3.8f}), kGreen));
    for (int k = 0; k < 3; ++k) engine.Tick();
    EXPECT_EQ(plain.tessellations(), plain0 + 2);
}

// A shape that shows nothing (no fill, no rim of its own) stays unseen.
TEST_F(Tinted, AnInvisibleShapeGetsNoRim) {
    Load([](Scene& s) { Box(s, "Ghost", &s.Find("Parent")->transform(), {0, 3, 0}, Color::Clear()); });
    renderer.SetTint(Obj("Parent"), Ice());
    engine.Tick();
    EXPECT_TRUE(Is(At({-5, 3.7f}), kBack));
    EXPECT_TRUE(Is(At({-5, 3}), kBack));
}

TEST_F(Tinted, ATintGoesWithItsObjectAndWithTheScene) {
    Load();
    renderer.SetTint(Obj("Other"), Ice());
    engine.Tick();
    engine.scene()->Destroy(&Obj("Other"));
    engine.Tick();
    // Objects made now may take the gone one's slot: none is tinted.
    for (int k = 0; k < 4; ++k) {
        ShapeRenderer& r = Box(*engine.scene(), "New", nullptr, {5, 0, 0}, kRed);
        EXPECT_EQ(renderer.TintOf(r.gameObject()), nullptr);
    }
    engine.Tick();
    EXPECT_TRUE(Is(At({5, 0}), kRed));
    // Setting another prunes the gone one's.
    renderer.SetTint(Obj("Parent"), Ice());
    EXPECT_EQ(renderer.tintCount(), 1u);
    Load();
    EXPECT_EQ(renderer.tintCount(), 0u);
    EXPECT_TRUE(Is(At({-5, 0}), kRed));
}

// With no tint (never set, or set and cleared) a frame hands the rasteriser
// the very vertices it did.
TEST_F(Tinted, NoTintDrawsTheSameVertices) {
    Load();
    engine.Tick();
    const std::vector<DrawVertex> before(renderer.list().vertices.begin(),
                                         renderer.list().vertices.end());
    renderer.SetTint(Obj("Parent"), Ice());
    engine.Tick();
    renderer.ClearTint(Obj("Parent"));
    engine.Tick();
    const std::vector<DrawVertex> after(renderer.list().vertices.begin(),
                                        renderer.list().vertices.end());
    ASSERT_EQ(before.size(), after.size());
    for (size_t k = 0; k < before.size(); ++k) {
        EXPECT_EQ(before[k].position.x, after[k].position.x) << k;
        EXPECT_EQ(before[k].position.y, after[k].position.y) << k;
        EXPECT_EQ(before[k].color, after[k].color) << k;
    }
}

// The engine-wide calls reach the renderer, and do nothing without one.
TEST(TintCalls, ReachTheRendererAndAreHarmlessWithout) {
    EngineConfig c;
    c.width = 64;
    c.height = 64;
    {
        Engine bare(c);
        bare.LoadSceneNow("bare", [](Scene& s) { s.CreateObject("x"); });
        SetSubtreeTint(bare, *bare.scene()->Find("x"), DrawTint{});
        ClearSubtreeTint(bare, *bare.scene()->Find("x"));
        bare.Tick();
    }
    Engine drawn(c);
    Renderer& r = InstallRenderer(drawn);
    drawn.LoadSceneNow("drawn", [](Scene& s) { s.CreateObject("x"); });
    SetSubtreeTint(drawn, *drawn.scene()->Find("x"), DrawTint{});
    EXPECT_EQ(r.tintCount(), 1u);
    ClearSubtreeTint(drawn, *drawn.scene()->Find("x"));
    EXPECT_EQ(r.tintCount(), 0u);
}

// The box a shape covers through a map, its own rim included.
TEST(ShapeBounds, HoldEachKindThroughAMap) {
    EngineConfig c;
    Engine e(c);
    e.LoadSceneNow("b", [](Scene&) {});
    GameObject& g = e.scene()->CreateObject("g");
    g.transform().SetLocalPosition({1, 2, 0});
    ShapeRenderer& r = g.AddComponent<ShapeRenderer>();
    struct Case {
        const char* name;
        std::function<void(ShapeRenderer&)> set;
        Vec2 lo, hi;
    };
    Affine twice;  // world to a target at two pixels a unit
    twice.a = twice.d = 2;
    const Case cases[] = {
        {"box", [](ShapeRenderer& s) { s.shape = S::Box; s.size = {2, 1}; }, {0, 3}, {4, 5}},
        {"offset circle",
         [](ShapeRenderer& s) { s.shape = S::Circle; s.radius = 0.5f; s.offset = {1, 0}; },
         {3, 3}, {5, 5}},
        {"polygon", [](ShapeRenderer& s) { s.shape = S::Polygon; s.points = {{0, 0}, {1, 0}, {0, 2}}; },
         {2, 4}, {4, 8}},
        {"rimmed box",
         [](ShapeRenderer& s) { s.shape = S::Box; s.size = {2, 1}; s.outlineWidth = 0.5f; },
         {-1, 2}, {5, 6}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        r.offset = {};
        r.outlineWidth = 0;
        k.set(r);
        const float inf = INFINITY;
        Vec2 lo{inf, inf}, hi{-inf, -inf};
        r.ExtendBounds(twice * g.transform().WorldMatrix(), lo, hi);
        EXPECT_NEAR(lo.x, k.lo.x, 1e-4f);
        EXPECT_NEAR(lo.y, k.lo.y, 1e-4f);
        EXPECT_NEAR(hi.x, k.hi.x, 1e-4f);
        EXPECT_NEAR(hi.y, k.hi.y, 1e-4f);
    }
}

}  // namespace
}  // namespace fy
