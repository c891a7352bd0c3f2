// What the player sees of motion: the engine's modules as the command line
// installs them headless, frames shorter than the physics step, and the draw
// list read back every frame. A falling body is drawn at a new height every
// frame (no picture shown twice), what it carries is drawn with it, and a
// body that code puts somewhere, or that has just been made, is drawn where
// it is and falls on from there; the dump and the transforms keep the
// physics poses throughout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/dump.h"
#include "platform/core/engine_all.h"
#include "platform/physics/physics.h"
#include "platform/runtime/modules.h"
#include "platform/runtime/options.h"
#include "platform/runtime/window_backend.h"
#include "platform/view/renderer.h"
#include "platform/view/shape_renderer.h"
#include "platform/view/trail_renderer.h"

namespace fy {
namespace {

// 200 x 200 pixels, a camera 20 units tall at the origin: 10 pixels a unit,
// the world's origin at pixel (100, 100).
constexpr int kScreen = 200;
constexpr float kPixelsPerUnit = 10;

Vec2 ToWorld(Vec2 pixel) {
    return (pixel - Vec2{100, 100}) / kPixelsPerUnit;
}

// Each drawn thing has a sorting order of its own, so its triangles are
// found in the draw list by it.
constexpr int kBodyOrder = 7, kChildOrder = 8, kSpawnOrder = 9, kTrailOrder = 6;

// Runs `act` in the frame's Update when the frame count reaches `frame`.
class AtFrame : public Behaviour {
public:
    FY_COMPONENT(AtFrame)
    uint64_t frame = 0;
    std::function<void()> act;
    void Update() override {
        if (engine().frameCount() == frame && act) act();
    }
};

GameObject& FallingBox(Scene& s, const std::string& name, Vec2 at, int order) {
    GameObject& g = s.CreateObject(name);
    g.transform().SetPosition({at.x, at.y, 0});
    g.AddComponent<Rigidbody2D>();
    g.AddComponent<BoxCollider2D>().size = {1, 1};
    AddShape(g, ShapeRenderer::Shape::Box, Color{1, 0, 0, 1}, order);
    return g;
}

struct Drawn : ::testing::Test {
    Options options;
    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;
    MemoryLogSink log;

    void Load(double frameTime, const std::function<void(Scene&)>& build) {
        options.headless = true;
        options.width = options.height = kScreen;
        EngineConfig c;
        c.width = c.height = kScreen;
        c.frameTime = frameTime;
        engine = std::make_unique<Engine>(c);
        InstallModules(*engine, options);
        renderer = engine->Get<Renderer>();
        ASSERT_NE(renderer, nullptr);
        engine->LoadSceneNow("drawn", [&](Scene& s) {
            GameObject& cam = s.CreateObject("Main Camera");
            cam.tag = "MainCamera";
            cam.transform().SetLocalPosition({0, 0, -10});
            cam.AddComponent<Camera>().orthographicSize = 10;
            build(s);
        });
    }
    GameObject& Find(const std::string& name) {
        GameObject* g = engine->scene()->Find(name);
        EXPECT_NE(g, nullptr) << name;
        return *g;
    }
    // The middle of the box around what the last frame drew under one
    // sorting order, in world units; NaN when nothing was.
    Vec2 DrawnAt(int order) const {
        Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
        const DrawList& list = renderer->list();
        for (const DrawItem& item : list.items) {
            if (item.kind != DrawItem::Triangles || item.sort != static_cast<float>(order))
                continue;
            for (size_t k = 0; k < item.vertexCount; ++k) {
                const Vec2 p = list.vertices[item.firstVertex + k].position;
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
        }
        if (lo.x > hi.x) return {NAN, NAN};
        return ToWorld((lo + hi) * 0.5f);
    }
    nlohmann::json DumpOf(const std::string& name) {
        const nlohmann::json dump = nlohmann::json::parse(DumpState(*engine));
        for (const auto& o : dump["objects"])
            if (o["name"] == name) return o;
        ADD_FAILURE() << name << " is not in the dump";
        return {};
    }
};

// Frames of a free fall in which the drawn height is the one of the frame
// before: each is a picture shown twice.
TEST_F(Drawn, AFallIsDrawnAtANewHeightEveryFrameWhileTheDumpKeepsThePhysicsPose) {
    for (double hz : {60.0, 90.0, 120.0, 144.0}) {
        SCOPED_TRACE(hz);
        Load(1 / hz, [](Scene& s) {
            GameObject& box = FallingBox(s, "Box", {0, 8}, kBodyOrder);
            GameObject& mark = s.CreateObject("Mark", &box.transform());
            mark.transform().SetLocalPosition({0.3f, 0.2f, 0});
            AddShape(mark, ShapeRenderer::Shape::Circle, Color{0, 0, 1, 1}, kChildOrder).radius =
                0.1f;
        });
        GameObject& box = Find("Box");
        Rigidbody2D& body = *box.GetComponent<Rigidbody2D>();
        PhysicsWorld& physics = *engine->Get<PhysicsWorld>();
        int repeats = 0, physicsRepeats = 0, offStep = 0;
        float lastDrawn = NAN, lastPhysics = NAN;
        bool falling = false;  // the frame before had a step behind it
        for (int frame = 0; frame < static_cast<int>(hz); ++frame) {  // one second
            engine->Tick();
            const Vec2 drawn = DrawnAt(kBodyOrder);
            const float physicsY = box.transform().Position().y;
            if (falling) {
                repeats += drawn.y == lastDrawn;
                physicsRepeats += physicsY == lastPhysics;
            }
            falling = physics.StepCount() > 0;
            // The body is drawn no lower than the step has taken it, and no
            // more than a step's fall above that.
            if (physics.StepCount() > 0) {
                EXPECT_GE(drawn.y, physicsY - 1e-4f) << frame;
                EXPECT_LE(drawn.y, physicsY - body.velocity().y * 0.02f + 1e-3f) << frame;
                offStep += drawn.y != physicsY;
            }
            // What it carries is drawn with it.
            const Vec2 mark = DrawnAt(kChildOrder);
            EXPECT_NEAR(mark.x - drawn.x, 0.3f, 2e-3f) << frame;
            EXPECT_NEAR(mark.y - drawn.y, 0.2f, 2e-3f) << frame;
            lastDrawn = drawn.y;
            lastPhysics = physicsY;
        }
        EXPECT_EQ(repeats, 0);
        // The physics poses do repeat (frames without a step), and the
        // picture is off them in most frames: it is the blend that moves.
        EXPECT_GT(physicsRepeats, 0);
        EXPECT_GT(offStep, static_cast<int>(hz) / 2);
        // The dump, the transform and the body agree on the physics pose,
        // which is not where the last frame drew the body.
        const nlohmann::json dumped = DumpOf("Box");
        EXPECT_EQ(dumped["position"][1].get<float>(), box.transform().Position().y);
        EXPECT_EQ(box.transform().Position().y, body.position().y);
        EXPECT_NE(DrawnAt(kBodyOrder).y, body.position().y);
        EXPECT_LT(body.position().y, 8 - 4);  // it did fall the whole second
    }
}

// Code moves a falling body in a frame's Update: that frame draws it at its
// new place, and it falls on from there, never drawn between the two places
// nor twice at one height.
TEST_F(Drawn, ABodyPutSomewhereIsDrawnThereAtOnceAndFallsOnFromThere) {
    struct Case {
        const char* name;
        Rigidbody2D::BodyType type;
        Vec2 to;
        float turn;  // degrees
    };
    const Case cases[] = {
        {"dynamic, moved", Rigidbody2D::BodyType::Dynamic, {6, 9}, 0},
        {"dynamic, moved and turned", Rigidbody2D::BodyType::Dynamic, {-5, 7}, 30},
        {"kinematic, moved", Rigidbody2D::BodyType::Kinematic, {4, -3}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A frame with a step follows (at 60 Hz against 50 Hz steps, frames
        // 1, 7, 13, 19, 25 ... have none), so the body moves on at once.
        constexpr uint64_t kMoveFrame = 20;
        Load(1 / 60.0, [&](Scene& s) {
            GameObject& box = FallingBox(s, "Box", {0, 8}, kBodyOrder);
            Rigidbody2D& rb = *box.GetComponent<Rigidbody2D>();
            rb.bodyType = c.type;
            if (c.type == Rigidbody2D::BodyType::Kinematic) rb.SetVelocity({0, -2});
            auto& mover = s.CreateObject("Mover").AddComponent<AtFrame>();
            mover.frame = kMoveFrame;
            Transform* t = &box.transform();
            mover.act = [t, c] {
                t->SetPosition({c.to.x, c.to.y, 0});
                if (c.turn != 0) t->SetRotation(c.turn);
            };
        });
        float lastY = NAN;
        for (uint64_t frame = 1; frame <= 60; ++frame) {
            engine->Tick();
            const Vec2 drawn = DrawnAt(kBodyOrder);
            if (frame == kMoveFrame) {
                EXPECT_NEAR(drawn.x, c.to.x, 1e-3f);
                EXPECT_NEAR(drawn.y, c.to.y, 1e-3f);
            }
            if (frame >= kMoveFrame) {
                EXPECT_NEAR(drawn.x, c.to.x, 1e-3f) << frame;  // no sweep across
                EXPECT_LE(drawn.y, c.to.y + 1e-3f) << frame;
            }
            // A kinematic body spends the step after the move getting
            // there, its own motion held for that step: the physics shows
            // it still for one frame too.
            const bool held = c.type == Rigidbody2D::BodyType::Kinematic && frame == kMoveFrame + 1;
            if (frame > 1 && !held) {
                EXPECT_NE(drawn.y, lastY) << frame;
            }
            lastY = drawn.y;
        }
    }
}

// A body made in a frame's Update is drawn where it was made that frame,
// before any step has moved it, and falls from there.
TEST_F(Drawn, ABodyMadeInAFrameIsDrawnWhereItWasMadeAndFallsFromThere) {
    constexpr uint64_t kSpawnFrame = 10;
    const Vec2 at{-3, 6};
    Load(1 / 60.0, [&](Scene& s) {
        auto& spawner = s.CreateObject("Spawner").AddComponent<AtFrame>();
        spawner.frame = kSpawnFrame;
        Scene* scene = &s;
        spawner.act = [scene, at] { FallingBox(*scene, "Spawned", at, kSpawnOrder); };
    });
    float lastY = NAN;
    for (uint64_t frame = 1; frame <= 70; ++frame) {
        engine->Tick();
        const Vec2 drawn = DrawnAt(kSpawnOrder);
        if (frame < kSpawnFrame) {
            EXPECT_TRUE(std::isnan(drawn.x)) << frame;
            continue;
        }
        if (frame == kSpawnFrame) {
            EXPECT_NEAR(drawn.x, at.x, 1e-3f);
            EXPECT_NEAR(drawn.y, at.y, 1e-3f);
        }
        EXPECT_NEAR(drawn.x, at.x, 1e-3f) << frame;
        EXPECT_LE(drawn.y, at.y + 1e-3f) << frame;
        if (frame > kSpawnFrame) {
            EXPECT_LT(drawn.y, lastY) << frame;
        }
        lastY = drawn.y;
    }
}

// A fast body's streak starts where the body is drawn, frame after frame.
TEST_F(Drawn, AStreakStartsWhereItsBodyIsDrawn) {
    Load(1 / 60.0, [](Scene& s) {
        GameObject& shot = FallingBox(s, "Shot", {-8, 0}, kBodyOrder);
        Rigidbody2D& rb = *shot.GetComponent<Rigidbody2D>();
        rb.gravityScale = 0;
        rb.SetVelocity({30, 0});
        auto& trail = shot.AddComponent<TrailRenderer>();
        trail.time = 0.05f;
        trail.widthStart = 0.4f;
        trail.sortingOrder = kTrailOrder;
    });
    for (int frame = 1; frame <= 30; ++frame) {
        engine->Tick();
        const Vec2 body = DrawnAt(kBodyOrder);
        const DrawList& list = renderer->list();
        for (const DrawItem& item : list.items) {
            if (item.sort != static_cast<float>(kTrailOrder) || item.vertexCount == 0) continue;
            // The first stretch's first corner: the head, half a width aside.
            const Vec2 head = ToWorld(list.vertices[item.firstVertex].position);
            EXPECT_NEAR(head.x, body.x, 1e-3f) << frame;
            EXPECT_NEAR(std::fabs(head.y - body.y), 0.2f, 1e-3f) << frame;
            break;
        }
    }
}

}  // namespace
}  // namespace fy
