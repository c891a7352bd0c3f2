// How hard contacts strike: the solver's normal impulse of a contact's first
// step, handed to OnCollisionEnter and listed by the world for the step, on
// the real engine loop with either way of handling fast bodies.
#include <algorithm>
#include <cmath>

#include "platform/physics/physics_test_util.h"

namespace fy {
namespace {

using testing::MakeBox;
using testing::MakeGround;
using testing::PhysicsWorldFixture;

// What its object heard at each enter.
class ImpulseLog : public Behaviour {
public:
    FY_COMPONENT(ImpulseLog)
    std::vector<float> enters;
    int exits = 0;
    float exitImpulse = -1;
    void OnCollisionEnter(const Collision& c) override { enters.push_back(c.normalImpulse); }
    void OnCollisionExit(const Collision& c) override {
        ++exits;
        exitImpulse = c.normalImpulse;
    }
};

struct Drop {
    std::vector<float> enters;     // the box's OnCollisionEnter impulses
    std::vector<float> listed;     // LastStepImpacts over the run
    int listedAfterRest = 0;       // impacts listed once the box had come to rest
    float speedAtImpact = 0;       // the box's speed the step before it first touched
};

// A unit box (1 kg) falls from `height` onto the ground and rests.
Drop DropBox(float height, ContinuousMode mode, float bounciness = 0) {
    PhysicsWorldFixture w([&](Scene& s) {
        MakeGround(s);
        GameObject& box = MakeBox(s, "box", {0, 0.5f + 0.5f + height});
        box.GetComponent<BoxCollider2D>()->bounciness = bounciness;
        box.AddComponent<ImpulseLog>();
    });
    w.physics.SetContinuousMode(mode);
    Drop d;
    auto* rb = w.Get<Rigidbody2D>("box");
    auto* log = w.Get<ImpulseLog>("box");
    for (int k = 0; k < 400; ++k) {
        const float speed = rb->velocity().Magnitude();
        w.Steps(1);
        if (d.speedAtImpact == 0 && !log->enters.empty()) d.speedAtImpact = speed;
        for (const ContactImpact& i : w.physics.LastStepImpacts()) {
            d.listed.push_back(i.normalImpulse);
            if (k >= 300) ++d.listedAfterRest;
            // The ground's own collider object (it has no body) and the box.
            EXPECT_TRUE((i.bodyA && i.bodyA->name == "box") || (i.bodyB && i.bodyB->name == "box"));
        }
    }
    d.enters = log->enters;
    EXPECT_EQ(w.Errors() + w.Warnings(), 0);
    return d;
}

TEST(Impacts, AContactsFirstPushIsItsMomentumAndTheWorldListsIt) {
    struct Case {
        const char* name;
        ContinuousMode mode;
        float bounciness;
        float minShare, maxShare;  // of mass times speed at impact
    };
    // A dead stop takes m·v; a bounce takes up to (1 + e)·m·v.
    const Case cases[] = {
        {"box2d loop", ContinuousMode::Box2D, 0, 0.8f, 1.25f},
        {"engine sweeps", ContinuousMode::Engine, 0, 0.8f, 1.25f},
        {"bouncy", ContinuousMode::Box2D, 0.6f, 1.3f, 1.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float previous = 0;
        for (float height : {0.5f, 2.f, 6.f}) {
            SCOPED_TRACE(height);
            Drop d = DropBox(height, c.mode, c.bounciness);
            ASSERT_FALSE(d.enters.empty());
            ASSERT_FALSE(d.listed.empty());
            const float first = d.enters.front();
            // The callback and the world's list tell the same push.
            EXPECT_FLOAT_EQ(d.listed.front(), first);
            const float momentum = 1.f * d.speedAtImpact;
            EXPECT_GT(first, c.minShare * momentum);
            EXPECT_LT(first, c.maxShare * momentum);
            EXPECT_GT(first, previous * 1.4f);  // a higher drop strikes harder
            previous = first;
            // Resting on the ground begins nothing more.
            EXPECT_EQ(d.listedAfterRest, 0);
        }
    }
}

TEST(Impacts, APlankTopplingFlatStrikesTheGroundItStandsOn) {
    // Leaning on end, it topples: its foot hops along the ground (each hop a
    // begin, softly), and its far end slaps down while the foot still
    // touches, which no begin tells.
    PhysicsWorldFixture w([](Scene& s) {
        MakeGround(s);
        GameObject& plank = MakeBox(s, "plank", {0, 0.5f + 1.01f}, {0.25f, 2});
        plank.transform().SetRotation(-12);
        plank.AddComponent<ImpulseLog>();
    });
    w.physics.SetContinuousMode(ContinuousMode::Box2D);
    auto* log = w.Get<ImpulseLog>("plank");
    float hardestBegin = 0, hardestStrike = 0;
    for (int k = 0; k < 150; ++k) {
        const size_t enters = log->enters.size();
        w.Steps(1);
        for (const ContactImpact& i : w.physics.LastStepImpacts()) {
            float& hardest = log->enters.size() > enters ? hardestBegin : hardestStrike;
            hardest = std::max(hardest, i.normalImpulse);
        }
    }
    EXPECT_NEAR(std::fabs(w.Get<Rigidbody2D>("plank")->rotation()), 90, 2);  // it lies flat
    EXPECT_GT(hardestBegin, 0);
    // The slap of a 0.5 kg plank, far harder than the hops.
    EXPECT_GT(hardestStrike, 1.f);
    EXPECT_GT(hardestStrike, 5 * hardestBegin);
    EXPECT_EQ(w.Errors() + w.Warnings(), 0);
}

TEST(Impacts, TriggersAndEndsCarryNoPush) {
    PhysicsWorldFixture w([](Scene& s) {
        MakeGround(s).AddComponent<ImpulseLog>();
        GameObject& sensor = MakeBox(s, "sensor", {0, 3});
        sensor.GetComponent<BoxCollider2D>()->isTrigger = true;
        sensor.AddComponent<ImpulseLog>();
    });
    int listed = 0;
    for (int k = 0; k < 120; ++k) {
        w.Steps(1);
        listed += static_cast<int>(w.physics.LastStepImpacts().size());
    }
    auto* sensor = w.Get<ImpulseLog>("sensor");
    ASSERT_GE(sensor->enters.size(), 1u);  // it fell into the ground and through it
    for (float i : sensor->enters) EXPECT_EQ(i, 0.f);
    EXPECT_EQ(listed, 0);
    ASSERT_GE(sensor->exits, 1);
    EXPECT_EQ(sensor->exitImpulse, 0.f);
}

}  // namespace
}  // namespace fy
