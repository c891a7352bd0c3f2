// Shapes drawn through the real renderer into the headless software surface,
// read back pixel by pixel: placement, transforms (mirroring included),
// outlines, ordering, activity and the screen following a resize.
#include "platform/view/shape_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine_all.h"
#include "platform/view/bitmap.h"
#include "platform/view/renderer.h"

namespace fy {
namespace {

constexpr Color kRed = {1, 0, 0, 1};
constexpr Color kBlue = {0, 0, 1, 1};
constexpr Color kBack = {0, 0, 0, 1};

bool Near(Color a, Color b) {
    return std::fabs(a.r - b.r) < 0.02f && std::fabs(a.g - b.g) < 0.02f &&
           std::fabs(a.b - b.b) < 0.02f;
}

// 200 x 100 pixels, a camera 10 units tall: 10 pixels per unit, world
// origin at pixel (100, 50).
struct View : ::testing::Test {
    EngineConfig Config() {
        EngineConfig c;
        c.width = 200;
        c.height = 100;
        return c;
    }
    Engine engine{Config()};
    Renderer* renderer = &InstallRenderer(engine);

    void Load(const std::function<void(Scene&)>& build) {
        engine.LoadSceneNow("view", [&](Scene& s) {
            GameObject& cam = s.CreateObject("Main Camera");
            cam.tag = "MainCamera";
            cam.transform().SetLocalPosition({0, 0, -10});
            Camera& c = cam.AddComponent<Camera>();
            c.orthographicSize = 5;
            c.backgroundColor = kBack;
            build(s);
        });
        engine.Tick();
    }
    Color At(Bitmap& img, Vec2 world) {
        return img.At(static_cast<int>(100 + world.x * 10), static_cast<int>(50 + world.y * 10));
    }
};

ShapeRenderer& AddShape(Scene& s, const char* name, Vec3 at, ShapeRenderer::Shape shape, Color c) {
    GameObject& g = s.CreateObject(name);
    g.transform().SetLocalPosition(at);
    auto& r = g.AddComponent<ShapeRenderer>();
    r.shape = shape;
    r.color = c;
    return r;
}

struct ShapeCase {
    const char* name;
    std::function<void(Scene&)> build;
    std::vector<std::pair<Vec2, Color>> expect;  // world point, colour there
};

using S = ShapeRenderer::Shape;

std::vector<ShapeCase> Cases() {
    return {
        {"box at its position",
         [](Scene& s) {
             AddShape(s, "b", {2, 0, 0}, S::Box, kRed);
         },
         {{{2, 0}, kRed}, {{2.4f, 0.4f}, kRed}, {{2.7f, 0}, kBack}, {{0, 0}, kBack}}},
        {"circle by radius",
         [](Scene& s) {
             AddShape(s, "c", {-3, 2, 0}, S::Circle, kRed).radius = 1;
         },
         {{{-3, 2}, kRed}, {{-2.2f, 2}, kRed}, {{-1.8f, 2}, kBack}, {{-2.2f, 2.8f}, kBack}}},
        {"rotation turns a bar upright",
         [](Scene& s) {
             auto& r = AddShape(s, "bar", {0, 0, 0}, S::Box, kRed);
             r.size = {6, 0.6f};
             r.transform().SetLocalRotation(90);
         },
         {{{0, 2.5f}, kRed}, {{0, -2.5f}, kRed}, {{2.5f, 0}, kBack}}},
        {"negative scale mirrors a polygon",
         [](Scene& s) {
             auto& r = AddShape(s, "wedge", {0, 0, 0}, S::Polygon, kRed);
             r.points = {{0, 0}, {3, 0}, {0, 3}};
             r.transform().SetLocalScale({-1, 1, 1});
         },
         {{{-1, 0.5f}, kRed}, {{-0.3f, 2.3f}, kRed}, {{1, 0.5f}, kBack}}},
        {"concave polygon keeps its notch",
         [](Scene& s) {
             auto& r = AddShape(s, "L", {0, 0, 0}, S::Polygon, kRed);
             r.points = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
         },
         {{{2.5f, 0.5f}, kRed}, {{0.5f, 2.5f}, kRed}, {{2, 2}, kBack}}},
        {"parent scale and offset carry to a child",
         [](Scene& s) {
             GameObject& p = s.CreateObject("parent");
             p.transform().SetLocalPosition({-5, -2, 0});
             p.transform().SetLocalScale({2, 2, 1});
             GameObject& c = s.CreateObject("child", &p.transform());
             c.transform().SetLocalPosition({1, 0, 0});
             auto& r = c.AddComponent<ShapeRenderer>();
             r.color = kRed;
             r.offset = {0.5f, 0};
         },
         {{{-2, -2}, kRed}, {{-1.2f, -2}, kRed}, {{-3.3f, -2}, kBack}}},
        {"outline grows outside the fill",
         [](Scene& s) {
             auto& r = AddShape(s, "o", {0, 0, 0}, S::Circle, kRed);
             r.radius = 2;
             r.outlineColor = kBlue;
             r.outlineWidth = 0.5f;
         },
         {{{0, 0}, kRed},
          {{1.7f, 0}, kRed},
          {{2.25f, 0}, kBlue},
          {{0, -2.25f}, kBlue},
          {{2.7f, 0}, kBack}}},
        {"capsule rounds its ends",
         [](Scene& s) {
             AddShape(s, "cap", {0, 0, 0}, S::Capsule, kRed).size = {2, 6};
         },
         {{{0, 2.8f}, kRed}, {{0.9f, 0}, kRed}, {{0.9f, 2.8f}, kBack}}},
        {"higher sorting order covers, whatever the hierarchy says",
         [](Scene& s) {
             AddShape(s, "top", {0, 0, 0}, S::Box, kBlue).sortingOrder = 5;
             AddShape(s, "under", {0, 0, 0}, S::Box, kRed).size = {3, 3};
         },
         {{{0, 0}, kBlue}, {{1.2f, 0}, kRed}}},
        {"shapes reaching far past the screen are cut to it, NaN ones skipped",
         [](Scene& s) {
             // A ground strip thousands of screens long, slightly tilted.
             auto& ground = AddShape(s, "ground", {5000, -3, 0}, S::Box, kRed);
             ground.size = {10020, 2};
             ground.transform().SetLocalRotation(0.01f);
             AddShape(s, "huge", {0, 10004, 0}, S::Circle, kBlue).radius =
                 10000;  // its rim at y = 4
             AddShape(s, "nan", {std::nanf(""), 0, 0}, S::Box, kBlue);
         },
         {{{-9, -3}, kRed},
          {{9, -3.5f}, kRed},
          {{0, -1.5f}, kBack},
          {{0, 3.5f}, kBack},
          {{0, 4.5f}, kBlue}}},
        {"inactive objects and disabled shapes draw nothing",
         [](Scene& s) {
             AddShape(s, "off", {0, 0, 0}, S::Box, kRed).gameObject().SetActive(false);
             AddShape(s, "disabled", {3, 0, 0}, S::Box, kRed).enabled = false;
         },
         {{{0, 0}, kBack}, {{3, 0}, kBack}}},
    };
}

TEST_F(View, ShapesLandWhereTheirTransformsPutThem) {
    for (const ShapeCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Load(c.build);
        Bitmap img = renderer->Capture();
        ASSERT_EQ(img.width, 200);
        ASSERT_EQ(img.height, 100);
        for (auto& [p, colour] : c.expect) {
            Color got = At(img, p);
            EXPECT_TRUE(Near(got, colour)) << "at (" << p.x << ", " << p.y << ") got " << got.r
                                           << " " << got.g << " " << got.b;
        }
    }
}

// A shape wholly off the screen hands nothing to the list; one reaching in
// by its edge, its outline, its far polygon point or a turned corner still
// draws, and draws right.
TEST_F(View, ShapesOffTheScreenAreLeftOutAndThoseReachingInAreDrawn) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> build;
        bool drawn;
        Vec2 probe;  // a pixel it must cover when drawn (world units)
    };
    const Case cases[] = {
        {"far right",
         [](Scene& s) {
             AddShape(s, "a", {30, 0, 0}, ShapeRenderer::Shape::Box, kRed);
         },
         false,
         {}},
        {"its edge in",
         [](Scene& s) {
             AddShape(s, "a", {11.9f, 0, 0}, ShapeRenderer::Shape::Box, kRed).size = {4, 4};
         },
         true,
         {9.95f, 0}},
        {"its outline in",
         [](Scene& s) {
             auto& r = AddShape(s, "a", {11.2f, 0, 0}, ShapeRenderer::Shape::Circle, kRed);
             r.radius = 1;
             r.outlineWidth = 0.3f;
             r.outlineColor = kBlue;
         },
         true,
         {9.95f, 0}},
        {"a polygon's far point in",
         [](Scene& s) {
             AddShape(s, "a", {14, 0, 0}, ShapeRenderer::Shape::Polygon, kRed).points = {
                 {-4.5f, -0.5f}, {0, 0}, {-4.5f, 0.5f}};
         },
         true,
         {9.8f, 0}},
        {"a long bar turned into view",
         [](Scene& s) {
             GameObject& g = s.CreateObject("bar");
             g.transform().SetLocalPosition({0, 9, 0});
             g.transform().SetLocalRotation(90);
             auto& r = g.AddComponent<ShapeRenderer>();
             r.color = kRed;
             r.size = {10, 0.5f};
         },
         true,
         {0, 4.8f}},
        {"below",
         [](Scene& s) {
             AddShape(s, "a", {0, -7, 0}, ShapeRenderer::Shape::Circle, kRed);
         },
         false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.build);
        EXPECT_EQ(renderer->list().items.empty(), !c.drawn);
        Bitmap img = renderer->Capture();
        if (c.drawn) {
            EXPECT_FALSE(Near(At(img, c.probe), kBack));
        }
    }
}

TEST_F(View, APerspectiveCameraScalesByDepth) {
    engine.LoadSceneNow("persp", [](Scene& s) {
        GameObject& cam = s.CreateObject("Main Camera");
        cam.transform().SetLocalPosition({0, 0, -10});
        Camera& c = cam.AddComponent<Camera>();
        c.orthographic = false;
        c.fieldOfView = 60;
        c.backgroundColor = kBack;
        AddShape(s, "near", {3, 0, 0}, S::Box, kRed);
        AddShape(s, "far", {-3, 0, 10}, S::Box, kBlue);  // twice as far: half the size
    });
    engine.Tick();
    Bitmap img = renderer->Capture();
    // At depth 10 the view is 2 tan(30°) 10 = 11.5 units tall: 8.66 px a unit.
    const float ppu = 100.f / (20.f * std::tan(30.f * mathf::Deg2Rad));
    EXPECT_NEAR(renderer->view().PixelsPerUnit(), ppu, 0.01f);
    auto px = [&](float x, float y) {
        return img.At(static_cast<int>(100 + x * ppu), static_cast<int>(50 + y * ppu));
    };
    EXPECT_TRUE(Near(px(3, 0), kRed));
    EXPECT_TRUE(Near(px(3.4f, 0.4f), kRed));
    EXPECT_TRUE(Near(px(3.7f, 0), kBack));
    // The far box: centre at -1.5 units' worth of pixels, 0.5 units wide.
    EXPECT_TRUE(Near(px(-1.5f, 0), kBlue));
    EXPECT_TRUE(Near(px(-1.5f, 0.4f), kBack));
}

// The frame's view takes the camera's mapping once; every point must land
// exactly where the camera itself puts it, after the camera moved, zoomed or
// changed projection and the screen changed size between frames.
TEST_F(View, TheFramesViewMapsEveryPointAsItsCameraDoes) {
    Load([](Scene&) {});
    GameObject& cam = *engine.scene()->Find("Main Camera");
    Camera& c = *cam.GetComponent<Camera>();
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"as built", [] {}},
        {"moved",
         [&] {
             cam.transform().SetLocalPosition({3.3f, -1.7f, -12});
         }},
        {"zoomed", [&] { c.orthographicSize = 2.37f; }},
        {"screen resized", [&] { engine.screen().width = 333; }},
        {"perspective", [&] { c.orthographic = false; }},
        {"wider field", [&] { c.fieldOfView = 75; }},
        {"moved again",
         [&] {
             cam.transform().SetLocalPosition({-8, 4, -20});
         }},
    };
    const Vec3 points[] = {{0, 0, 0}, {1.25f, -3.5f, 0}, {-7.1f, 2.2f, 4}, {100, 0.001f, -9}};
    for (const Change& ch : changes) {
        ch.apply();
        engine.Tick();
        for (Vec3 p : points) {
            SCOPED_TRACE(std::string(ch.what) + " at " + std::to_string(p.x) + ", " +
                         std::to_string(p.y));
            Vec2 viewed = renderer->view().WorldToScreen(p);
            Vec2 direct = c.WorldToScreenPoint(p).xy();
            EXPECT_EQ(viewed.x, direct.x);
            EXPECT_EQ(viewed.y, direct.y);
            // A shape's matrix folded with the camera's mapping puts its own
            // points there too, but for rounding (its own arithmetic).
            Affine world;
            world.a = 0.8f;
            world.b = 0.6f;
            world.c = -1.2f;
            world.d = 1.6f;
            world.tx = p.x - 0.8f;
            world.ty = p.y - 0.5f;
            const Vec3 local{0.5f, 0.5f, 0};
            const Vec3 w = world.Apply(local);
            const Vec2 folded = renderer->view().ToScreen(world, p.z).Apply(local).xy();
            const Vec2 mapped = c.WorldToScreenPoint({w.x, w.y, p.z}).xy();
            const float tolerance = 1e-5f * std::max(1.f, std::fabs(mapped.x) + std::fabs(mapped.y));
            EXPECT_NEAR(folded.x, mapped.x, tolerance);
            EXPECT_NEAR(folded.y, mapped.y, tolerance);
        }
    }
}

// Circles get enough segments that no chord strays more than a quarter
// pixel from the arc; the answers are kept per radius, and a kept answer must
// never be handed to another radius, whatever order the radii come in.
TEST(DrawListSegments, EachRadiusGetsItsOwnCount) {
    auto fresh = [](float r) {
        if (!(r > 0.5f)) return 6;
        float c = 1.f - 0.25f / r;
        if (c <= 0) return 6;
        return std::clamp(static_cast<int>(std::ceil(mathf::Pi / std::acos(c))), 6, 256);
    };
    std::vector<float> radii = {0,          0.4f, 0.5f, 0.51f, 1,   3.3f, 12,
                                12.000001f, 40,   200,  1e4f,  NAN, -5};
    for (int k = 0; k < 500; ++k) radii.push_back(0.5f + 0.37f * static_cast<float>(k));
    for (int pass = 0; pass < 2; ++pass) {
        for (float r : radii) EXPECT_EQ(DrawList::CircleSegments(r), fresh(r)) << "radius " << r;
        std::reverse(radii.begin(), radii.end());
    }
    EXPECT_EQ(DrawList::CircleSegments(1e4f), 256);
    EXPECT_LT(DrawList::CircleSegments(3), DrawList::CircleSegments(30));
}

// A shape changed after it was drawn (its size, kind, corners, offset or
// outline, or the camera's zoom, which sets how finely it is tessellated) is
// drawn in the next frame exactly as a new shape with those values is.
TEST_F(View, AShapeChangedAfterItWasDrawnIsDrawnAsItIsNow) {
    struct Case {
        const char* name;
        std::function<void(ShapeRenderer&)> change;
        float zoom;  // the camera's orthographic size afterwards
    };
    const Case cases[] = {
        {"size",
         [](ShapeRenderer& r) {
             r.size = {3, 1};
         },
         5},
        {"corner radius", [](ShapeRenderer& r) { r.cornerRadius = 0.4f; }, 5},
        {"circle",
         [](ShapeRenderer& r) {
             r.shape = S::Circle;
             r.radius = 2;
         },
         5},
        {"capsule", [](ShapeRenderer& r) { r.shape = S::Capsule; }, 5},
        {"offset",
         [](ShapeRenderer& r) {
             r.offset = {1, -0.5f};
         },
         5},
        {"outline", [](ShapeRenderer& r) { r.outlineWidth = 0.5f; }, 5},
        {"zoomed in", [](ShapeRenderer&) {}, 0.5f},
        {"scaled", [](ShapeRenderer& r) { r.transform().SetLocalScale({2.5f, 0.7f, 1}); }, 5},
        {"polygon",
         [](ShapeRenderer& r) {
             r.shape = S::Polygon;
             r.points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
         },
         5},
        {"mirrored polygon",
         [](ShapeRenderer& r) {
             r.shape = S::Polygon;
             r.points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
             r.transform().SetLocalScale({-1, 1, 1});
         },
         5},
    };
    auto build = [](Scene& s, float zoom) -> ShapeRenderer& {
        s.Find("Main Camera")->GetComponent<Camera>()->orthographicSize = zoom;
        ShapeRenderer& r = AddShape(s, "a", {0.3f, 0.2f, 0}, S::RoundedBox, kRed);
        r.size = {2, 1.5f};
        r.cornerRadius = 0.2f;
        r.outlineColor = kBlue;
        r.outlineWidth = 0.1f;
        return r;
    };
    auto vertices = [&] {
        std::vector<std::pair<Vec2, Color>> out;
        for (const DrawVertex& v : renderer->list().vertices) out.push_back({v.position, v.color.ToColor()});
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load([&](Scene& s) { build(s, 5); });
        c.change(*engine.scene()->Find("a")->GetComponent<ShapeRenderer>());
        engine.scene()->Find("Main Camera")->GetComponent<Camera>()->orthographicSize = c.zoom;
        engine.Tick();
        const auto changed = vertices();
        Load([&](Scene& s) { c.change(build(s, c.zoom)); });
        EXPECT_FALSE(changed.empty());
        EXPECT_EQ(changed, vertices());
    }
}

// What a shape keeps from frame to frame (its triangles, what they were made
// from, its packed colours, an outlined polygon's stroke) must never show
// through a change: whatever a shape is drawn from, changed in a yard that
// has stood still for frames, is drawn as in a yard drawn once before the
// change, vertex for vertex, in the frame of the change and those after.
TEST_F(View, AShapeStillForFramesIsDrawnAsItIsNowOnceAnythingItIsDrawnFromChanges) {
    auto camera = [](Engine& e) -> Camera& {
        return *e.scene()->Find("Main Camera")->GetComponent<Camera>();
    };
    auto shape = [](Engine& e, const char* name) -> ShapeRenderer& {
        return *e.scene()->Find(name)->GetComponent<ShapeRenderer>();
    };
    DrawTint ice;
    ice.color = {0.2f, 0.6f, 1, 1};
    ice.amount = 0.5f;
    ice.outline = Color::White();
    ice.outlineWidth = 0.2f;
    struct Case {
        const char* name;
        std::function<void(Engine&, Renderer&)> before;  // as the yard is made
        std::function<void(Engine&, Renderer&)> change;
        int more = 0;  // items the change brings onto the screen (-1: takes off)
    };
    const Case cases[] = {
        {"nothing", {}, [](Engine&, Renderer&) {}},
        {"camera moved (the shape beyond the left edge comes in)", {},
         [&](Engine& e, Renderer&) { camera(e).transform().SetLocalPosition({-6, 0.5f, -10}); }, 1},
        {"grown off the screen till it reaches in", {},
         [&](Engine& e, Renderer&) { shape(e, "beyond").radius = 3.5f; }, 1},
        {"camera zoomed", {}, [&](Engine& e, Renderer&) { camera(e).orthographicSize = 3; }},
        // Nothing is left out under a perspective camera.
        {"camera made perspective", {}, [&](Engine& e, Renderer&) { camera(e).orthographic = false; }, 1},
        {"screen resized", {},
         [](Engine& e, Renderer&) {
             e.screen().width = 260;
             e.screen().height = 90;
         }, 1},  // 9 pixels a unit about x = 130: the circle's edge comes in
        {"shape moved", {},
         [&](Engine& e, Renderer&) { shape(e, "a").transform().SetLocalPosition({-1, 1, 0}); }},
        {"polygon turned", {},
         [&](Engine& e, Renderer&) { shape(e, "p").transform().SetLocalRotation(20); }},
        {"size edited", {}, [&](Engine& e, Renderer&) { shape(e, "a").size = {3, 1}; }},
        {"fill edited", {}, [&](Engine& e, Renderer&) { shape(e, "a").color = {0, 1, 0, 1}; }},
        {"outline colour edited", {},
         [&](Engine& e, Renderer&) { shape(e, "p").outlineColor = {1, 1, 0, 1}; }},
        {"outline taken off", {}, [&](Engine& e, Renderer&) { shape(e, "a").outlineWidth = 0; }},
        {"polygon point edited", {},
         [&](Engine& e, Renderer&) { shape(e, "p").points[2] = {1.5f, 1.5f}; }},
        {"fill made clear", {}, [&](Engine& e, Renderer&) { shape(e, "a").color.a = 0; }},
        {"sorted elsewhere", {}, [&](Engine& e, Renderer&) { shape(e, "a").sortingOrder = 5; }},
        {"tint set", {},
         [&](Engine& e, Renderer& r) { r.SetTint(*e.scene()->Find("a"), ice); }},
        {"tint cleared",
         [&](Engine& e, Renderer& r) { r.SetTint(*e.scene()->Find("p"), ice); },
         [&](Engine& e, Renderer& r) { r.ClearTint(*e.scene()->Find("p")); }},
        {"hidden, moved and shown",
         {},
         [&](Engine& e, Renderer&) {
             GameObject& g = *e.scene()->Find("a");
             g.SetActive(false);
             e.Tick();
             g.transform().SetLocalPosition({2, -1, 0});
             g.SetActive(true);
         }},
        {"destroyed", {},
         [](Engine& e, Renderer&) { e.scene()->DestroyNow(e.scene()->Find("a")); }, -1},
    };
    auto build = [](Scene& s) {
        ShapeRenderer& a = AddShape(s, "a", {0.3f, 0.2f, 0}, S::RoundedBox, kRed);
        a.size = {2, 1.5f};
        a.cornerRadius = 0.2f;
        a.outlineColor = kBlue;
        a.outlineWidth = 0.1f;
        ShapeRenderer& p = AddShape(s, "p", {3, -2, 0}, S::Polygon, kBlue);
        p.points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
        p.outlineColor = kRed;
        p.outlineWidth = 0.15f;
        p.sortingOrder = 2;
        AddShape(s, "beyond", {-12, 0, 0}, S::Circle, kBlue).radius = 1;
    };
    struct Frame {
        std::vector<std::pair<Vec2, VertexColor>> vertices;
        std::vector<std::pair<float, size_t>> items;  // drawing order: key, vertices
        bool operator==(const Frame&) const = default;
    };
    auto frame = [&] {
        Frame f;
        for (const DrawVertex& v : renderer->list().vertices) f.vertices.push_back({v.position, v.color});
        for (const DrawItem* item : renderer->list().Sorted()) f.items.push_back({item->sort, item->vertexCount});
        return f;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drawn once, then changed: nothing of it can come from a kept frame.
        engine.screen().width = 200;
        engine.screen().height = 100;
        Load([&](Scene& s) { build(s); });
        if (c.before) c.before(engine, *renderer);
        const size_t itemsBefore = renderer->list().items.size();
        c.change(engine, *renderer);
        engine.Tick();
        const Frame fresh = frame();
        EXPECT_EQ(static_cast<int>(fresh.items.size()), static_cast<int>(itemsBefore) + c.more);
        // At rest for frames, then changed.
        engine.screen().width = 200;
        engine.screen().height = 100;
        Load([&](Scene& s) { build(s); });
        if (c.before) c.before(engine, *renderer);
        for (int k = 0; k < 4; ++k) engine.Tick();
        c.change(engine, *renderer);
        EXPECT_FALSE(fresh.vertices.empty());
        for (int k = 0; k < 3; ++k) {
            engine.Tick();
            EXPECT_TRUE(frame() == fresh) << k << " frames after the change's";
        }
    }
}

TEST_F(View, FramesFollowTheScreenSizeAndScreenshotsDecode) {
    Load([](Scene& s) { AddShape(s, "b", {0, 0, 0}, S::Box, kRed); });
    engine.screen().width = 320;
    engine.screen().height = 240;
    engine.Tick();
    std::string path = ::testing::TempDir() + "view_shot.png";
    ASSERT_TRUE(engine.hooks.screenshot);
    std::string reason;
    ASSERT_TRUE(engine.hooks.screenshot(path, reason)) << reason;
    Bitmap img = LoadImageFile(path);
    EXPECT_EQ(img.width, 320);
    EXPECT_EQ(img.height, 240);
    // The camera is 10 units tall over 240 pixels now; the centre is red.
    EXPECT_TRUE(Near(img.At(160, 120), kRed));
    EXPECT_TRUE(Near(img.At(5, 5), kBack));
    std::remove(path.c_str());
}

// As the headless command line runs: frames collect the list but draw no
// pixels; a screenshot draws the last frame's list, also after the screen
// size changed since, and a box that moved is drawn where it is now.
TEST_F(View, DrawnOnDemandAScreenshotShowsTheLastFrame) {
    renderer->SetDrawOnDemand(true);
    Load([](Scene& s) { AddShape(s, "b", {-5, 0, 0}, S::Box, kRed); });
    EXPECT_EQ(renderer->stats().items, 1);
    EXPECT_EQ(renderer->stats().triangles, 0);
    engine.scene()->Find("b")->transform().SetPosition({3, 0, 0});
    engine.Tick();
    engine.screen().width = 320;  // after the frame: the shot keeps its size
    Bitmap img = renderer->Capture();
    ASSERT_EQ(img.width, 200);
    EXPECT_TRUE(Near(At(img, {3, 0}), kRed));
    EXPECT_TRUE(Near(At(img, {-5, 0}), kBack));
    std::string path = ::testing::TempDir() + "view_demand.png";
    std::string reason;
    ASSERT_TRUE(engine.hooks.screenshot(path, reason)) << reason;
    EXPECT_TRUE(Near(LoadImageFile(path).At(130, 50), kRed));
    std::remove(path.c_str());
}

TEST_F(View, WarmFramesReuseTheirBatches) {
    Load([](Scene& s) {
        for (int k = 0; k < 50; ++k)
            AddShape(s, "b", {static_cast<float>(k % 10) - 5, static_cast<float>(k / 10) - 2, 0},
                     S::Circle, kRed)
                .sortingOrder = k % 3;
    });
    engine.Tick();
    // Three sorting orders: everything goes out in a handful of calls.
    EXPECT_LE(renderer->stats().batches, 1);
    EXPECT_GT(renderer->stats().triangles, 50 * 6);
    EXPECT_EQ(renderer->stats().items, 50);
}

// A shape's triangles are made once and kept: frames where nothing about the
// shape changed (and moving, turning or colouring it changes nothing about
// them) make none, while a change of what they are made from makes them again
// in the next frame, once.
TEST_F(View, AShapeIsTessellatedOnceAndAgainOnlyWhenItChanges) {
    struct Case {
        const char* name;
        bool polygon, outlined;
        std::function<void(ShapeRenderer&)> change;
        bool again;  // made again in the next frame
    };
    const Case cases[] = {
        {"nothing", false, true, [](ShapeRenderer&) {}, false},
        {"moved", false, true,
         [](ShapeRenderer& r) { r.transform().SetLocalPosition({-2, 1, 0}); }, false},
        {"turned", false, true, [](ShapeRenderer& r) { r.transform().SetLocalRotation(33); },
         false},
        {"coloured", false, true,
         [](ShapeRenderer& r) {
             r.color = kBlue;
             r.outlineColor = kRed;
         },
         false},
        {"sorted elsewhere", false, true, [](ShapeRenderer& r) { r.sortingOrder = 9; }, false},
        {"size", false, true, [](ShapeRenderer& r) { r.size = {3, 1}; }, true},
        {"corner radius", false, true, [](ShapeRenderer& r) { r.cornerRadius = 0.5f; }, true},
        {"offset", false, true, [](ShapeRenderer& r) { r.offset = {0.2f, 0}; }, true},
        {"outline width", false, true, [](ShapeRenderer& r) { r.outlineWidth = 0.3f; }, true},
        {"outline taken off", false, true, [](ShapeRenderer& r) { r.outlineWidth = 0; }, true},
        {"kind", false, true, [](ShapeRenderer& r) { r.shape = S::Circle; }, true},
        {"world scale", false, true,
         [](ShapeRenderer& r) { r.transform().SetLocalScale({2, 2, 1}); }, true},
        {"zoomed in", false, true,
         [](ShapeRenderer& r) {
             r.gameObject().scene().Find("Main Camera")->GetComponent<Camera>()->orthographicSize =
                 1;
         },
         true},
        {"polygon moved", true, false,
         [](ShapeRenderer& r) { r.transform().SetLocalPosition({-2, 1, 0}); }, false},
        {"polygon turned", true, false,
         [](ShapeRenderer& r) { r.transform().SetLocalRotation(33); }, false},
        {"polygon scaled evenly", true, false,
         [](ShapeRenderer& r) { r.transform().SetLocalScale({2, 2, 1}); }, false},
        {"polygon point", true, false, [](ShapeRenderer& r) { r.points[1] = {2.5f, 0}; }, true},
        {"polygon mirrored", true, false,
         [](ShapeRenderer& r) { r.transform().SetLocalScale({-1, 1, 1}); }, true},
        // The stroke keeps its width in pixels: kept while the polygon only
        // moves, made again when it turns.
        {"outlined polygon moved", true, true,
         [](ShapeRenderer& r) { r.transform().SetLocalPosition({-2, 1, 0}); }, false},
        {"outlined polygon turned", true, true,
         [](ShapeRenderer& r) { r.transform().SetLocalRotation(33); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load([&](Scene& s) {
            ShapeRenderer& r = AddShape(s, "a", {0.3f, 0.2f, 0}, c.polygon ? S::Polygon : S::RoundedBox, kRed);
            r.size = {2, 1.5f};
            r.cornerRadius = 0.2f;
            r.points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
            r.outlineColor = kBlue;
            r.outlineWidth = c.outlined ? 0.1f : 0;
        });
        ShapeRenderer& r = *engine.scene()->Find("a")->GetComponent<ShapeRenderer>();
        ASSERT_EQ(r.tessellations(), c.polygon && c.outlined ? 2u : 1u);  // the stroke's own
        const uint64_t made = r.tessellations();
        for (int k = 0; k < 3; ++k) engine.Tick();
        EXPECT_EQ(r.tessellations(), made) << "frames where nothing changed";
        c.change(r);
        engine.Tick();
        const uint64_t after = r.tessellations();
        EXPECT_EQ(after > made, c.again);
        EXPECT_LE(after, made + 1);
        for (int k = 0; k < 3; ++k) engine.Tick();
        EXPECT_EQ(r.tessellations(), after) << "frames after the change";
    }
}

// The draw order is the stable order by key: equal keys keep the order they
// were submitted in, whether the keys changed since the last frame (sorted)
// or not (the last order kept, no sort).
TEST(DrawListOrder, IsStableByKeyAndSortedOnlyWhenTheKeysChange) {
    auto reference = [](const DrawList& list) {
        std::vector<const DrawItem*> out;
        for (const DrawItem& i : list.items) out.push_back(&i);
        std::stable_sort(out.begin(), out.end(),
                         [](const DrawItem* a, const DrawItem* b) { return a->sort < b->sort; });
        return out;
    };
    Random rng(7);
    // Items from keys; a text between every two triangles keeps each its own.
    auto fill = [](DrawList& list, const std::vector<float>& keys) {
        list.Clear();
        for (float key : keys) {
            list.Triangle({0, 0}, {1, 0}, {0, 1}, kRed, key);
            list.Label("t", {0, 0}, {1, 1}, 10, kRed, false, TextAlign::Start, key);
        }
    };
    struct Keys {
        const char* name;
        std::function<float(int)> key;
        int count;
    };
    const Keys sets[] = {
        {"a few keys", [&](int) { return static_cast<float>(static_cast<int>(rng.Range(0.f, 6.f))); }, 300},
        {"many keys", [&](int) { return static_cast<float>(static_cast<int>(rng.Range(-200.f, 200.f))); }, 400},
        {"plus and minus zero", [](int k) { return k % 3 == 0 ? -0.f : (k % 3 == 1 ? 0.f : -1.f); }, 30},
        {"world and interface",
         [](int k) { return k % 4 == 0 ? DrawList::kInterfaceSortBase + static_cast<float>(k % 3) : static_cast<float>(k % 5); },
         100},
        {"one key", [](int) { return 3.f; }, 50},
        {"none", [](int) { return 0.f; }, 0},
    };
    DrawList list;
    std::vector<const DrawItem*> order;
    for (const Keys& set : sets) {
        SCOPED_TRACE(set.name);
        std::vector<float> keys;
        for (int k = 0; k < set.count; ++k) keys.push_back(set.key(k));
        fill(list, keys);
        const uint64_t before = list.sorts();
        list.SortInto(order);
        EXPECT_EQ(order, reference(list));
        // The same keys again, in a list made anew: the order stands unsorted.
        fill(list, keys);
        list.SortInto(order);
        EXPECT_EQ(order, reference(list));
        const uint64_t sorted = list.sorts();
        EXPECT_LE(sorted, before + 1);
        fill(list, keys);
        list.SortInto(order);
        EXPECT_EQ(list.sorts(), sorted);
        EXPECT_EQ(order, reference(list));
        // One key changed: sorted again.
        if (!keys.empty()) {
            keys[keys.size() / 2] += 1;
            fill(list, keys);
            list.SortInto(order);
            EXPECT_EQ(list.sorts(), sorted + 1);
            EXPECT_EQ(order, reference(list));
        }
    }
}

// Through the renderer: a frame that draws the same things in the same order
// as the last one sorts nothing.
TEST_F(View, AFrameLikeTheLastSortsNothing) {
    Load([](Scene& s) {
        for (int k = 0; k < 30; ++k)
            AddShape(s, "b", {static_cast<float>(k % 10) - 5, static_cast<float>(k / 10) - 1, 0},
                     k % 2 ? S::Circle : S::Box, kRed)
                .sortingOrder = (k * 7) % 5;
    });
    engine.Tick();
    const uint64_t sorts = renderer->list().sorts();
    engine.scene()->Find("b")->transform().SetLocalPosition({1, 1, 0});  // moved, not reordered
    engine.Tick();
    EXPECT_EQ(renderer->list().sorts(), sorts);
    engine.scene()->Find("b")->GetComponent<ShapeRenderer>()->sortingOrder = 9;
    engine.Tick();
    EXPECT_EQ(renderer->list().sorts(), sorts + 1);
    // The one now drawn last.
    const auto& order = renderer->list().Sorted();
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back()->sort, 9);
}

// A convex outline handed over as it stands comes out as the triangles it
// makes, mapped one by one, for every count a ring can have.
TEST(DrawListConvexMesh, GivesTheVerticesOfItsTriangles) {
    const Affine m{0.8f, -0.6f, 1.7f, 0.4f, 33.25f, -7.5f};
    for (int n : {3, 4, 5, 8, 21}) {
        SCOPED_TRACE(n);
        std::vector<Vec2> ring;
        for (int k = 0; k < n; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(n);
            ring.push_back({1.5f * std::cos(a) + 0.25f, 0.75f * std::sin(a) - 1});
        }
        std::vector<Vec2> triangles;
        ConvexTriangles(ring.data(), n, triangles);
        DrawList byRing, byTriangles;
        const VertexColor colour = VertexColor::Of(kBlue);
        byRing.ConvexMesh(ring.data(), n, m, colour, 2);
        byTriangles.Mesh(triangles.data(), triangles.size(), m, colour, 2);
        ASSERT_EQ(byRing.vertices.size(), byTriangles.vertices.size());
        for (size_t k = 0; k < byRing.vertices.size(); ++k) {
            EXPECT_EQ(byRing.vertices[k].position, byTriangles.vertices[k].position) << k;
            EXPECT_EQ(byRing.vertices[k].color, colour);
        }
        ASSERT_EQ(byRing.items.size(), 1u);
        EXPECT_EQ(byRing.items[0].vertexCount, byRing.vertices.size());
    }
}

// The renderer works out an object's map to the screen once for all its
// shapes; a shape drawn by hand outside the renderer's walk, moved between
// two draws through one view, is drawn where it is each time.
TEST_F(View, AShapeDrawnByHandFollowsItsObjectBetweenDraws) {
    Load([](Scene& s) {
        GameObject& g = s.CreateObject("a");
        for (float x : {-1.f, 1.f}) {
            ShapeRenderer& r = g.AddComponent<ShapeRenderer>();
            r.offset = {x, 0};
            r.color = kRed;
        }
    });
    GameObject& g = *engine.scene()->Find("a");
    const std::vector<ShapeRenderer*> shapes = g.GetComponents<ShapeRenderer>();
    const RenderView& view = renderer->view();
    auto centres = [&] {
        DrawList list;
        for (ShapeRenderer* r : shapes) r->Draw(list, view);
        std::vector<Vec2> out;
        for (const DrawItem& item : list.items) {
            Vec2 sum{};
            for (size_t k = 0; k < item.vertexCount; ++k)
                sum = sum + list.vertices[item.firstVertex + k].position;
            out.push_back(sum / static_cast<float>(item.vertexCount));
        }
        return out;
    };
    // Both shapes share one item (same key, back to back): their centre is
    // the object's on the screen.
    auto near = [](Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) < 0.5f && std::fabs(a.y - b.y) < 0.5f; };
    std::vector<Vec2> before = centres();
    ASSERT_EQ(before.size(), 1u);
    EXPECT_TRUE(near(before[0], {100, 50}));
    g.transform().SetLocalPosition({3, 2, 0});
    std::vector<Vec2> after = centres();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_TRUE(near(after[0], {130, 70})) << after[0].x << ", " << after[0].y;
    // And the walk itself draws both where the object now stands.
    engine.Tick();
    Bitmap img = renderer->Capture();
    EXPECT_TRUE(Near(At(img, {2.2f, 2}), kRed));
    EXPECT_TRUE(Near(At(img, {3.8f, 2}), kRed));
    EXPECT_TRUE(Near(At(img, {0, 0}), kBack));
}

// A rounded box's corners come from the kept table of arc points: the same
// floats as a cosine and a sine worked out for each point, turned and placed
// the same way, for small corners, large ones and none.
TEST(DrawListRoundedBox, CornersAreTheArcsPointsExactly) {
    for (float r : {0.f, 3.f, 17.5f, 300.f, 2000.f}) {
        SCOPED_TRACE(r);
        const Vec2 centre{400.5f, 300.25f}, size{4300, 4100};
        const float rotation = 23;
        DrawList list;
        list.RoundedBox(centre, size, rotation, r, kRed, 1);
        // The outline as worked out point by point.
        const Vec2 h = size * 0.5f;
        std::vector<Vec2> ring;
        if (r <= 0.01f) {
            ring = {{h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}, {-h.x, -h.y}};
        } else {
            const int quarter = std::max(2, DrawList::CircleSegments(r) / 4);
            const Vec2 corners[4] = {
                {h.x - r, -h.y + r}, {h.x - r, h.y - r}, {-h.x + r, h.y - r}, {-h.x + r, -h.y + r}};
            for (int c = 0; c < 4; ++c) {
                const float from = -mathf::Pi * 0.5f + mathf::Pi * 0.5f * static_cast<float>(c);
                const float span = mathf::Pi * 0.5f;
                for (int k = 0; k <= quarter; ++k) {
                    const float t = from + span * static_cast<float>(k) / static_cast<float>(quarter);
                    ring.push_back({corners[c].x + std::cos(t) * r, corners[c].y + std::sin(t) * r});
                }
            }
        }
        const float rad = rotation * mathf::Deg2Rad;
        const float cs = std::cos(rad), sn = std::sin(rad);
        for (Vec2& p : ring) p = {centre.x + p.x * cs - p.y * sn, centre.y + p.x * sn + p.y * cs};
        DrawList expected;
        expected.ConvexPolygon(ring, kRed, 1);
        ASSERT_EQ(list.vertices.size(), expected.vertices.size());
        for (size_t k = 0; k < list.vertices.size(); ++k)
            ASSERT_EQ(list.vertices[k].position, expected.vertices[k].position) << k;
    }
}

// The walk asks an object only for the components that draw, kept as they
// come and go: one taken off draws no more, one added draws from its frame,
// and the object's other components never stand in their way.
TEST_F(View, ADrawingComponentTakenOffOrAddedIsDrawnAccordingly) {
    Load([](Scene& s) {
        GameObject& g = s.CreateObject("a");
        g.AddComponent<Camera>().enabled = false;  // a component that does not draw, first
        ShapeRenderer& left = g.AddComponent<ShapeRenderer>();
        left.offset = {-2, 0};
        left.color = kRed;
        ShapeRenderer& right = g.AddComponent<ShapeRenderer>();
        right.offset = {2, 0};
        right.color = kBlue;
    });
    GameObject& g = *engine.scene()->Find("a");
    Bitmap img = renderer->Capture();
    EXPECT_TRUE(Near(At(img, {-2, 0}), kRed));
    EXPECT_TRUE(Near(At(img, {2, 0}), kBlue));
    ASSERT_TRUE(g.RemoveComponent(g.GetComponents<ShapeRenderer>()[0]));
    EXPECT_EQ(g.DrawComponentCount(), 1u);
    engine.Tick();
    img = renderer->Capture();
    EXPECT_TRUE(Near(At(img, {-2, 0}), kBack));
    EXPECT_TRUE(Near(At(img, {2, 0}), kBlue));
    ShapeRenderer& again = g.AddComponent<ShapeRenderer>();
    again.offset = {0, 3};
    again.color = kRed;
    engine.Tick();
    img = renderer->Capture();
    EXPECT_TRUE(Near(At(img, {0, 3}), kRed));
    EXPECT_TRUE(Near(At(img, {2, 0}), kBlue));
}

}  // namespace
}  // namespace fy
