// Continuous collision, both ways (Box2D's own loop and the engine's sweeps):
// fast small bodies never pass through thin walls or limb-sized bodies and
// their strike is seen; a blasted pile stays in its yard and settles; the
// adaptive choice leaves calm worlds exactly as Box2D's loop has them and
// sweeps itself only in crowded, fast steps and under a heap that keeps the
// loop stopping.
#include <cmath>
#include <string>
#include <vector>

#include "physics_test_util.h"

namespace fy::testing {
namespace {

// Counts the contacts that begin on its object.
class Strikes : public Behaviour {
public:
    FY_COMPONENT(Strikes)
    int begun = 0;
    void OnCollisionEnter(const Collision&) override { ++begun; }
};

GameObject& Pellet(Scene& s, const std::string& name, Vec2 pos, Vec2 velocity, bool continuous) {
    GameObject& g = s.CreateObject(name);
    g.transform().SetPosition({pos.x, pos.y, 0});
    auto& rb = g.AddComponent<Rigidbody2D>();
    rb.gravityScale = 0;
    rb.mass = 0.1f;
    rb.continuous = continuous;
    rb.SetVelocity(velocity);
    g.AddComponent<CircleCollider2D>().radius = 0.06f;
    g.AddComponent<Strikes>();
    return g;
}

enum class Obstacle { StaticWall, FreeLimb, LimbComingAtIt, HingedLimb };

const char* Name(Obstacle o) {
    switch (o) {
        case Obstacle::StaticWall:
            return "a static wall 0.05 thick";
        case Obstacle::FreeLimb:
            return "a free capsule 0.15 wide";
        case Obstacle::LimbComingAtIt:
            return "a capsule coming at it at 20 units/s";
        case Obstacle::HingedLimb:
            return "a capsule hinged to a heavier one";
    }
    return "";
}

// Builds the obstacle with its near face at x = 3.
void BuildObstacle(Scene& s, Obstacle o) {
    if (o == Obstacle::StaticWall) {
        GameObject& wall = s.CreateObject("wall");
        wall.transform().SetPosition({3.025f, 0, 0});
        wall.AddComponent<BoxCollider2D>().size = {0.05f, 3};
        return;
    }
    GameObject& limb = s.CreateObject("limb");
    limb.transform().SetPosition({3.075f, 0, 0});
    auto& rb = limb.AddComponent<Rigidbody2D>();
    rb.gravityScale = 0;
    rb.mass = 0.35f;
    limb.AddComponent<CapsuleCollider2D>().size = {0.15f, 0.5f};
    if (o == Obstacle::LimbComingAtIt) {
        limb.transform().SetPosition({4.075f, 0, 0});
        rb.SetVelocity({-20, 0});
    }
    if (o == Obstacle::HingedLimb) {
        GameObject& chest = MakeBox(s, "chest", {3.3f, 0.55f}, {0.5f, 0.8f});
        chest.GetComponent<Rigidbody2D>()->gravityScale = 0;
        chest.GetComponent<Rigidbody2D>()->mass = 1.6f;
        auto& h = limb.AddComponent<HingeJoint2D>();
        h.anchor = {0, 0.25f};
        h.SetConnectedBody(chest.GetComponent<Rigidbody2D>());
    }
}

TEST(ContinuousCollision, FastSmallBodiesNeverPassThroughThinWallsOrLimbs) {
    struct Mode {
        ContinuousMode mode;
        const char* name;
    };
    const Mode modes[] = {{ContinuousMode::Box2D, "Box2D's loop"},
                          {ContinuousMode::Engine, "the engine's sweeps"}};
    for (const Mode& m : modes)
        for (float speed : {100.f, 300.f})
            for (Obstacle o : {Obstacle::StaticWall, Obstacle::FreeLimb, Obstacle::LimbComingAtIt,
                               Obstacle::HingedLimb})
                // A body with no continuous flag still never passes a static
                // wall; only continuous bodies are kept from dynamic ones.
                for (bool continuous : {true, false}) {
                    if (!continuous && o != Obstacle::StaticWall) continue;
                    SCOPED_TRACE(std::string(m.name) + ", " + std::to_string(speed) +
                                 " units/s into " + Name(o) +
                                 (continuous ? ", continuous" : ", not continuous"));
                    PhysicsWorldFixture w([&](Scene& s) {
                        BuildObstacle(s, o);
                        // Started a little off the step grid, so that no
                        // step ends exactly at the obstacle.
                        Pellet(s, "pellet", {-0.37f, 0.05f}, {speed, 0}, continuous);
                    });
                    w.physics.SetContinuousMode(m.mode);
                    bool dynamic = o != Obstacle::StaticWall;
                    const char* obstacle = dynamic ? "limb" : "wall";
                    float struckAt = NAN;  // pellet behind the obstacle's centre when it struck
                    float beyondWall = -INFINITY;
                    for (int k = 0; k < 25; ++k) {
                        w.Steps(1);
                        float pellet = w.Find("pellet")->transform().Position().x;
                        float centre = w.Find(obstacle)->transform().Position().x;
                        if (std::isnan(struckAt) && w.Get<Strikes>("pellet")->begun > 0)
                            struckAt = centre - pellet;
                        if (!dynamic) beyondWall = std::max(beyondWall, pellet - (centre + 0.025f));
                    }
                    EXPECT_FALSE(std::isnan(struckAt)) << "the strike was seen";
                    EXPECT_FALSE(struckAt <= 0) << "it struck from the near side";
                    if (dynamic) {
                        EXPECT_GT(w.Get<Rigidbody2D>("limb")->velocity().x, 1)
                            << "the limb took the blow";
                    } else {
                        EXPECT_LT(beyondWall, 0) << "it never got beyond the wall";
                        EXPECT_LT(w.Get<Rigidbody2D>("pellet")->velocity().x, 0.01f)
                            << "it stopped";
                    }
                    if (m.mode == ContinuousMode::Engine)
                        EXPECT_EQ(w.physics.EngineSweptSteps(), 25u);
                    else
                        EXPECT_EQ(w.physics.EngineSweptSteps(), 0u);
                }
}

TEST(ContinuousCollision, SpinningPlanksThrownAtAWallStayOnTheirSide) {
    // A blasted plank arrives fast and turning: after its first touch it
    // keeps pressing and swinging into the wall step after step, which only
    // the sweeps of a body already in touch keep out.
    for (ContinuousMode mode : {ContinuousMode::Box2D, ContinuousMode::Engine})
        for (int trial = 0; trial < 40; ++trial) {
            float spin = -40 + 2 * static_cast<float>(trial);  // rad/s
            SCOPED_TRACE(std::string(mode == ContinuousMode::Box2D ? "Box2D's loop"
                                                                   : "the engine's sweeps") +
                         ", spin " + std::to_string(spin) + " rad/s");
            PhysicsWorldFixture w([&](Scene& s) {
                GameObject& wall = s.CreateObject("wall");
                wall.transform().SetPosition({10.9f, 8, 0});
                wall.AddComponent<BoxCollider2D>().size = {1, 32};
                GameObject& g = s.CreateObject("plank");
                g.transform().SetPosition({8.5f, 6, 0});
                g.transform().SetRotation(-60 + 13 * static_cast<float>(trial));
                auto& rb = g.AddComponent<Rigidbody2D>();
                rb.mass = 1.5f;
                rb.gravityScale = 0;
                rb.SetVelocity({60, 50});
                rb.SetAngularVelocity(spin * mathf::Rad2Deg);
                g.AddComponent<BoxCollider2D>().size = {2, 0.26f};
            });
            w.physics.SetContinuousMode(mode);
            float deepest = -INFINITY;  // of the plank's centre past the wall's face
            for (int k = 0; k < 30; ++k) {
                w.Steps(1);
                deepest = std::max(deepest, w.Find("plank")->transform().Position().x - 10.4f);
            }
            EXPECT_LT(deepest, 0);
        }
}

TEST(ContinuousCollision, APlankPressedIntoAWallAndFlungAtItStaysOnItsSide) {
    // A pile squeezes a standing plank against a wall, one corner in deeper
    // than most of its thickness, and a blast then throws it at the wall.
    // Box2D's own loop lets such a plank through (a pair that starts
    // overlapped has no time of impact); the engine's sweeps, which crowded,
    // fast steps like that one get, keep it out.
    for (float tilt : {80.f, 86.f, 90.f})
        for (float depth : {0.05f, 0.1f, 0.15f})
            for (float spin : {-64.f, 0.f, 64.f}) {  // rad/s
                SCOPED_TRACE("tilt " + std::to_string(tilt) + ", " + std::to_string(depth) +
                             " deep, spin " + std::to_string(spin));
                PhysicsWorldFixture w([&](Scene& s) {
                    GameObject& wall = s.CreateObject("wall");
                    wall.transform().SetPosition({-10.9f, 8, 0});
                    wall.AddComponent<BoxCollider2D>().size = {1, 32};
                    GameObject& g = s.CreateObject("plank");
                    const float a = tilt * mathf::Deg2Rad;
                    const float reach = 0.13f * std::sin(a) + 1.0f * std::fabs(std::cos(a));
                    g.transform().SetPosition({-10.4f + reach - depth, 2, 0});
                    g.transform().SetRotation(tilt);
                    auto& rb = g.AddComponent<Rigidbody2D>();
                    rb.mass = 1.5f;
                    rb.gravityScale = 0;
                    rb.SetVelocity({-71, 12});
                    rb.SetAngularVelocity(spin * mathf::Rad2Deg);
                    g.AddComponent<BoxCollider2D>().size = {2, 0.26f};
                });
                w.physics.SetContinuousMode(ContinuousMode::Engine);
                float deepest = -INFINITY;  // of the plank's centre past the wall's face
                for (int k = 0; k < 10; ++k) {
                    w.Steps(1);
                    deepest = std::max(deepest, -10.4f - w.Find("plank")->transform().Position().x);
                }
                EXPECT_LT(deepest, 0);
            }
}

// A walled yard with a pile of boxes and capsules, blasted from beneath its
// middle as a bomb blasts: (position - centre) * power on every body.
struct BlastedPile {
    PhysicsWorldFixture w;
    BlastedPile(ContinuousMode mode, int bodies)
        : w([bodies](Scene& s) {
              MakeGround(s, "ground", -0.5f, 30);
              for (float x : {-10.5f, 10.5f}) {
                  GameObject& wall = s.CreateObject("wall");
                  wall.transform().SetPosition({x, 8, 0});
                  wall.AddComponent<BoxCollider2D>().size = {1, 18};
              }
              GameObject& lid = s.CreateObject("lid");
              lid.transform().SetPosition({0, 17.5f, 0});
              lid.AddComponent<BoxCollider2D>().size = {22, 1};
              for (int k = 0; k < bodies; ++k) {
                  Vec2 p{-9.f + 0.9f * static_cast<float>(k % 20),
                         0.5f + 0.8f * static_cast<float>(k / 20)};
                  if (k % 3 == 0) {
                      GameObject& g = s.CreateObject("body");
                      g.transform().SetPosition({p.x, p.y, 0});
                      g.AddComponent<Rigidbody2D>().mass = 0.4f;
                      g.AddComponent<CapsuleCollider2D>().size = {0.18f, 0.5f};
                  } else {
                      MakeBox(s, "body", p, {0.6f, 0.4f});
                  }
              }
          }) {
        w.physics.SetContinuousMode(mode);
    }
    void Blast(Vec2 centre, float power) {
        for (Rigidbody2D* rb : Bodies()) rb->AddImpulse((rb->position() - centre) * power);
    }
    std::vector<Rigidbody2D*> Bodies() const {
        std::vector<Rigidbody2D*> out;
        for (GameObject* g : w.engine.scene()->AllObjects())
            if (auto* rb = g->GetComponent<Rigidbody2D>()) out.push_back(rb);
        return out;
    }
};

TEST(ContinuousCollision, ABlastedPileStaysInItsYardAndSettles) {
    for (ContinuousMode mode : {ContinuousMode::Box2D, ContinuousMode::Engine}) {
        SCOPED_TRACE(mode == ContinuousMode::Box2D ? "Box2D's loop" : "the engine's sweeps");
        BlastedPile pile(mode, 60);
        pile.w.Steps(100);
        pile.Blast({0, -0.5f}, 15);
        float fastest = 0;
        pile.w.Steps(1);
        for (Rigidbody2D* rb : pile.Bodies())
            fastest = std::max(fastest, rb->velocity().Magnitude());
        EXPECT_GT(fastest, 50) << "the blast flung the pile";
        pile.w.Steps(750);  // 15 s
        int awake = 0;
        for (Rigidbody2D* rb : pile.Bodies()) {
            Vec2 p = rb->position();
            EXPECT_TRUE(std::fabs(p.x) < 10 && p.y > -0.2f && p.y < 17)
                << "out of the yard at " << p.x << ", " << p.y;
            if (rb->IsAwake()) ++awake;
        }
        EXPECT_EQ(awake, 0) << "the pile came to rest";
        EXPECT_EQ(pile.w.Warnings(), 0);
    }
}

TEST(ContinuousCollision, TheAdaptiveChoiceLeavesCalmWorldsAsBox2DsLoopHasThem) {
    // A pile falling and tumbling with a continuous pellet among it: the
    // kind of world ordinary play makes. Adaptive must be Box2D's loop, bit
    // for bit.
    auto build = [](Scene& s) {
        MakeGround(s);
        for (int k = 0; k < 30; ++k)
            MakeBox(s, "box",
                    {-3.f + 0.35f * static_cast<float>(k % 10),
                     1.f + 1.1f * static_cast<float>(k / 10)},
                    {0.3f, 0.5f});
        Pellet(s, "pellet", {-8, 1}, {60, 0}, true).GetComponent<Rigidbody2D>()->gravityScale = 1;
    };
    PhysicsWorldFixture box2d(build), adaptive(build);
    box2d.physics.SetContinuousMode(ContinuousMode::Box2D);
    box2d.Steps(300);
    adaptive.Steps(300);
    EXPECT_EQ(adaptive.physics.EngineSweptSteps(), 0u);
    EXPECT_EQ(Poses(box2d), Poses(adaptive));
    EXPECT_GE(adaptive.Get<Strikes>("pellet")->begun, 1);
}

TEST(ContinuousCollision, TheAdaptiveChoiceSweepsItselfInCrowdedFastSteps) {
    BlastedPile pile(ContinuousMode::Adaptive, 200);
    pile.w.Steps(100);
    EXPECT_EQ(pile.w.physics.EngineSweptSteps(), 0u) << "a pile at rest is Box2D's";
    EXPECT_FALSE(pile.w.physics.LastContinuousStats().engineSwept);
    pile.Blast({0, -0.5f}, 15);
    pile.w.Steps(1);
    const ContinuousStats& st = pile.w.physics.LastContinuousStats();
    EXPECT_TRUE(st.engineSwept);
    EXPECT_GT(st.fastBodies, 30);
    EXPECT_GT(st.contacts, 100);
    pile.w.Steps(750);
    EXPECT_FALSE(pile.w.physics.LastContinuousStats().engineSwept) << "settled again";
    for (Rigidbody2D* rb : pile.Bodies()) {
        Vec2 p = rb->position();
        EXPECT_TRUE(std::fabs(p.x) < 10 && p.y > -0.2f && p.y < 17);
    }
}

// Boxes dropped into a narrow bin faster than the heap makes room for them
// (each appears where the last ones still are, as a player who keeps
// pressing a spawn button makes a heap): the heap's bottom is pressed into
// the ground and walls in every step, where Box2D's loop keeps stopping.
// With no fast body among them, the adaptive choice has the engine sweep
// (off and on, trying the loop again), and the heap stays in its bin. A
// pile of boxes falling into a heap (the test above) keeps the loop.
TEST(ContinuousCollision, TheAdaptiveChoiceSweepsItselfUnderAHeapThatKeepsTheLoopStopping) {
    PhysicsWorldFixture w([](Scene& s) {
        MakeGround(s, "ground", -0.5f, 12);
        for (float x : {-4.5f, 4.5f}) {
            GameObject& wall = s.CreateObject("wall");
            wall.transform().SetPosition({x, 10, 0});
            wall.AddComponent<BoxCollider2D>().size = {1, 22};
        }
    });
    Scene& scene = *w.engine.scene();
    int boxes = 0, sweptWithoutFast = 0;
    for (int k = 0; k < 600; ++k) {
        if (k < 300) {
            MakeBox(scene, "box", {-1.5f + 0.3f * static_cast<float>(k % 11), 2.5f}, {0.6f, 0.4f});
            ++boxes;
        }
        w.Steps(1);
        const ContinuousStats& st = w.physics.LastContinuousStats();
        sweptWithoutFast += st.engineSwept && st.fastBodies == 0;
    }
    EXPECT_GT(sweptWithoutFast, 50) << "the heap's steps were the engine's";
    EXPECT_LT(sweptWithoutFast, 600);
    int inside = 0;
    for (GameObject* g : scene.AllObjects()) {
        if (g->name != "box") continue;
        Vec2 p = g->transform().Position().xy();
        inside += std::fabs(p.x) < 4 && p.y > -0.3f && p.y < 21;
    }
    EXPECT_EQ(inside, boxes) << "every box stays in the bin";
    EXPECT_EQ(w.Warnings(), 0);
}

// A thing of three pieces on child objects, one of them turned, as the
// yard's props are made: its body is the parent's, its shapes are mapped
// through the children's transforms.
GameObject& MakeCompound(Scene& s, const std::string& name, Vec2 pos) {
    GameObject& g = s.CreateObject(name);
    g.transform().SetPosition({pos.x, pos.y, 0});
    g.AddComponent<Rigidbody2D>().mass = 0.25f;
    struct Piece {
        Vec2 at;
        float turn;
    };
    for (Piece p : {Piece{{0, 0}, 0.f}, Piece{{-0.24f, 0.07f}, 35.f}, Piece{{0.24f, 0.07f}, -35.f}}) {
        GameObject& piece = s.CreateObject(name + " piece", &g.transform());
        piece.transform().SetLocalPosition({p.at.x, p.at.y, 0});
        piece.transform().SetLocalRotation(p.turn);
        piece.AddComponent<BoxCollider2D>().size = {0.3f, 0.12f};
    }
    return g;
}

TEST(ContinuousCollision, AHeapOfCompoundThingsAndPlanksFallsAsleepInEveryMode) {
    // Nothing the engine does each step (reading poses back, rebuilding
    // child shapes, the sweeps' put-backs, the adaptive choice) may keep a
    // heap at rest awake: a heap that never sleeps costs the solver every
    // one of its contacts in every step.
    for (ContinuousMode mode :
         {ContinuousMode::Adaptive, ContinuousMode::Box2D, ContinuousMode::Engine}) {
        SCOPED_TRACE(mode == ContinuousMode::Adaptive ? "adaptive"
                     : mode == ContinuousMode::Box2D  ? "Box2D's loop"
                                                      : "the engine's sweeps");
        PhysicsWorldFixture w([](Scene& s) {
            MakeGround(s);
            for (int row = 0; row < 3; ++row) {
                const float y = 1.2f + 1.f * static_cast<float>(row);  // dropped from half a unit up
                for (int k = 0; k < 6; ++k)
                    MakeCompound(s, "thing", {-3.f + 1.1f * static_cast<float>(k), y});
                // A plank over each pair of things of the row.
                for (int k = 0; k < 3; ++k)
                    MakeBox(s, "plank", {-2.45f + 2.2f * static_cast<float>(k), y + 0.26f},
                            {1.9f, 0.2f});
            }
        });
        w.physics.SetContinuousMode(mode);
        w.Steps(25);
        int moving = 0;
        for (GameObject* g : w.engine.scene()->AllObjects())
            if (auto* rb = g->GetComponent<Rigidbody2D>()) moving += rb->IsAwake();
        EXPECT_GT(moving, 0) << "the heap was still falling after half a second";
        w.Steps(450);  // ten seconds in all
        int awake = 0, bodies = 0;
        for (GameObject* g : w.engine.scene()->AllObjects())
            if (auto* rb = g->GetComponent<Rigidbody2D>()) {
                ++bodies;
                awake += rb->IsAwake();
            }
        EXPECT_EQ(bodies, 27);
        EXPECT_EQ(awake, 0) << "the heap came to rest and sleeps";
        EXPECT_EQ(w.Warnings(), 0);
    }
}

}  // namespace
}  // namespace fy::testing
