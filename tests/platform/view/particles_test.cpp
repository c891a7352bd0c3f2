// Particle bursts through the frame loop: emission count, motion under
// gravity, the mirrored cone, the end of a burst, repeatability from the
// seed, and what is drawn through the camera.
#include "platform/view/particles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/core/engine_all.h"

namespace fy {
namespace {

struct Burst {
    Engine engine;
    ParticleSystem* ps = nullptr;
    explicit Burst(uint64_t seed = 7, const std::function<void(ParticleSystem&)>& tune = {})
        : engine(Cfg(seed)) {
        engine.LoadSceneNow("p", [&](Scene& s) {
            GameObject& cam = s.CreateObject("Main Camera");
            cam.tag = "MainCamera";
            cam.transform().SetLocalPosition({0, 0, -10});
            cam.AddComponent<Camera>().orthographicSize = 5;
            GameObject& g = s.CreateObject("Poof");
            g.transform().SetLocalPosition({1, 2, 0});
            ps = &g.AddComponent<ParticleSystem>();
            if (tune) tune(*ps);
        });
    }
    // What one draw submits through the scene's camera, on the 200 x 100 screen.
    DrawList Drawn() {
        DrawList list;
        RenderView view;
        view.camera = Camera::Main(*engine.scene());
        view.width = 200;
        view.height = 100;
        ps->Draw(list, view);
        return list;
    }
    static EngineConfig Cfg(uint64_t seed) {
        EngineConfig c;
        c.seed = seed;
        c.width = 200;
        c.height = 100;
        c.frameTime = 0.05;
        return c;
    }
};

TEST(Particles, ABurstFliesFallsAndEndsByItself) {
    Burst b(7, [](ParticleSystem& p) {
        p.count = 12;
        p.lifetime = 0.5f;
        // Equal speed limits and no spread leave nothing to chance, so any particle can stand for
        // all.
        p.speedMin = p.speedMax = 4;
        p.angle = 0;
        p.spread = 0;
        p.gravity = {0, -10};
    });
    EXPECT_FALSE(b.ps->IsPlaying());
    b.engine.Tick();  // starts: plays on awake, then one step
    ASSERT_EQ(b.ps->AliveCount(), 12u);
    for (int k = 0; k < 3; ++k) b.engine.Tick();
    // Four 0.05 s steps: velocity updated before position (semi-implicit).
    const ParticleSystem::Particle& p = b.ps->particles()[0];
    // Sideways speed stays at 4 for 0.2 s: 1 + 0.8 = 1.8.
    EXPECT_NEAR(p.position.x, 1 + 4 * 0.2f, 1e-4f);
    // The speed after step k is -0.5 k, so the fall is 0.5 * 0.05 * 10 = 0.25 and y ends at 1.75.
    // Moving before updating the velocity would sum 0 to 3 instead and give 1.85.
    EXPECT_NEAR(p.position.y, 2 - 10 * 0.05f * 0.05f * (1 + 2 + 3 + 4), 1e-4f);
    // At age 0.2 of 0.5 s the particle is 0.4 through its life, and its size has shrunk from 0.2
    // to 0.12.
    EXPECT_NEAR(b.ps->SizeOf(p), 0.2f * (1 - 0.4f), 1e-4f);
    // Ten steps in all make 0.5 s, the whole lifetime. The reference p is not used past this
    // point, as its particle is gone.
    for (int k = 0; k < 6; ++k) b.engine.Tick();
    EXPECT_FALSE(b.ps->IsPlaying());
    b.ps->Play();
    // Play emits the full count at once, without waiting for a Tick.
    EXPECT_EQ(b.ps->AliveCount(), 12u);
    b.ps->Stop();
    EXPECT_FALSE(b.ps->IsPlaying());
}

TEST(Particles, TheConeFollowsRotationAndMirroring) {
    struct Case {
        float rotation;
        float scaleX;
        Vec2 direction;
    };
    const Case cases[] = {{0, 1, {1, 0}}, {90, 1, {0, 1}}, {0, -1, {-1, 0}}};
    for (const Case& c : cases) {
        Burst b(1, [&](ParticleSystem& p) {
            p.count = 1;
            p.angle = 0;
            p.spread = 0;
            // With no gravity and a speed of 1, the velocity after the first step is still the
            // unit direction of emission.
            p.gravity = {};
            p.speedMin = p.speedMax = 1;
            p.transform().SetLocalRotation(c.rotation);
            p.transform().SetLocalScale({c.scaleX, 1, 1});
        });
        b.engine.Tick();
        Vec2 v = b.ps->particles()[0].velocity;
        EXPECT_NEAR(v.x, c.direction.x, 1e-5f);
        EXPECT_NEAR(v.y, c.direction.y, 1e-5f);
    }
}

TEST(Particles, TheSameSeedGivesTheSameBurst) {
    Burst a(42), b(42), c(43);
    for (Burst* x : {&a, &b, &c})
        for (int k = 0; k < 5; ++k) x->engine.Tick();
    ASSERT_EQ(a.ps->AliveCount(), b.ps->AliveCount());
    bool differs = false;
    for (size_t k = 0; k < a.ps->AliveCount(); ++k) {
        // Exact equality is meant here: the same seed must repeat the same arithmetic to the last
        // bit.
        EXPECT_EQ(a.ps->particles()[k].position, b.ps->particles()[k].position);
        differs = differs || !(a.ps->particles()[k].position == c.ps->particles()[k].position);
    }
    // This also fails if no particle is left alive, when the loop would have compared nothing.
    EXPECT_TRUE(differs);
}

TEST(Particles, DrawsOneCircleAParticleThroughTheCamera) {
    Burst b(3, [](ParticleSystem& p) {
        p.count = 5;
        p.speedMin = p.speedMax = 0;
        p.gravity = {};
        p.sortingOrder = 4;
        p.sizeStart = p.sizeEnd = 1;
        p.colorStart = {1, 0, 0, 1};
        p.colorEnd = {1, 0, 0, 1};
    });
    b.engine.Tick();
    const DrawList list = b.Drawn();
    // Five equal circles, each the same number of triangles.
    ASSERT_FALSE(list.vertices.empty());
    EXPECT_EQ(list.vertices.size() % 15, 0u);
    for (const DrawItem& item : list.items) EXPECT_EQ(item.sort, 4);
    // 10 pixels a unit and the world origin at (100, 50): circles of 5
    // pixels' radius about (110, 70).
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const DrawVertex& v : list.vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
    }
    EXPECT_NEAR(lo.x, 105, 0.3f);
    EXPECT_NEAR(hi.x, 115, 0.3f);
    EXPECT_NEAR(lo.y, 65, 0.3f);
    EXPECT_NEAR(hi.y, 75, 0.3f);
    EXPECT_EQ(list.vertices[0].color, VertexColor::Of({1, 0, 0, 1}));
}

// Sparks wholly off the screen are left out; one that overlaps its edge is
// drawn. The five sit 5 pixels round (110, 70).
TEST(Particles, SparksOffTheScreenAreLeftOut) {
    Burst b(3, [](ParticleSystem& p) {
        p.count = 5;
        p.speedMin = p.speedMax = 0;
        p.gravity = {};
        p.sizeStart = p.sizeEnd = 1;
        p.colorStart = p.colorEnd = {1, 0, 0, 1};
    });
    b.engine.Tick();
    struct Case {
        const char* name;
        Vec3 camera;  // where the camera looks from
        bool drawn;
    };
    const Case cases[] = {
        {"in the middle", {1, 2, -10}, true},
        {"over the right edge", {-9.5f, 2, -10}, true},  // its centre 5 pixels past it
        {"past the right edge", {-9.8f, 2, -10}, false},
        {"below the bottom", {1, 7.8f, -10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& cam = *b.engine.scene()->Find("Main Camera");
        cam.transform().SetLocalPosition(c.camera);
        EXPECT_EQ(!b.Drawn().vertices.empty(), c.drawn);
    }
}

}  // namespace
}  // namespace fy
