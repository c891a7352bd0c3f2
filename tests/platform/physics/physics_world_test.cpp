// The world on the headless engine loop: the layer collision matrix and the
// contact callbacks (once per pair, to child colliders' body objects too, and
// safe when a callback creates or destroys objects).
#include "platform/physics/physics_test_util.h"

namespace fy {
namespace {

using testing::MakeBox;
using testing::MakeGround;
using testing::PhysicsWorldFixture;

// Counts what its object hears. Optional reactions run on the first enter.
class ContactLog : public Behaviour {
public:
    FY_COMPONENT(ContactLog)
    static int liveEnters, liveExits;  // over every instance, including destroyed ones
    int enters = 0, exits = 0;
    std::string lastOther, lastOtherCollider, lastOwnCollider;
    bool lastOtherGone = false;
    std::function<void(ContactLog&, const Collision&)> onEnter;

    void OnCollisionEnter(const Collision& c) override {
        ++enters;
        ++liveEnters;
        Remember(c);
        if (onEnter) {
            auto f = onEnter;
            onEnter = nullptr;
            f(*this, c);
        }
    }
    void OnCollisionExit(const Collision& c) override {
        ++exits;
        ++liveExits;
        Remember(c);
    }

private:
    void Remember(const Collision& c) {
        lastOtherGone = !c.gameObject;
        lastOther = c.gameObject ? c.gameObject->name : "";
        lastOtherCollider = c.colliderObject ? c.colliderObject->name : "";
        lastOwnCollider = c.thisColliderObject ? c.thisColliderObject->name : "";
    }
};
int ContactLog::liveEnters = 0;
int ContactLog::liveExits = 0;

TEST(PhysicsWorld, ContactsBeginAndEndOnceForEachPair) {
    PhysicsWorldFixture w([](Scene& s) {
        MakeGround(s).AddComponent<ContactLog>();
        MakeBox(s, "box", {0, 3}).AddComponent<ContactLog>();
    });
    auto* ground = w.Get<ContactLog>("ground");
    auto* box = w.Get<ContactLog>("box");
    w.Steps(150);  // falls, bounces a little, rests
    EXPECT_EQ(box->enters, 1);
    EXPECT_EQ(ground->enters, 1);
    EXPECT_EQ(box->exits, 0);
    EXPECT_EQ(box->lastOther, "ground");
    EXPECT_EQ(ground->lastOther, "box");

    w.Find("box")->transform().SetPosition({0, 5, 0});
    w.Steps(1);
    EXPECT_EQ(box->exits, 1);
    EXPECT_EQ(ground->exits, 1);
    w.Steps(100);
    EXPECT_EQ(box->enters, 2);
    EXPECT_EQ(ground->enters, 2);
}

TEST(PhysicsWorld, ChildCollidersReportToTheirOwnAndTheirBodysObject) {
    PhysicsWorldFixture w([](Scene& s) {
        MakeGround(s).AddComponent<ContactLog>();
        GameObject& car = s.CreateObject("car");
        car.transform().SetPosition({0, 2, 0});
        car.AddComponent<Rigidbody2D>();
        car.AddComponent<ContactLog>();
        GameObject& wheel = s.CreateObject("wheel", &car.transform());
        wheel.AddComponent<CircleCollider2D>();
        wheel.AddComponent<ContactLog>();
    });
    w.Steps(100);
    auto* car = w.Get<ContactLog>("car");
    auto* wheel = w.Get<ContactLog>("wheel");
    auto* ground = w.Get<ContactLog>("ground");
    EXPECT_EQ(wheel->enters, 1);
    EXPECT_EQ(car->enters, 1);
    EXPECT_EQ(ground->enters, 1);
    EXPECT_EQ(car->lastOther, "ground");
    EXPECT_EQ(car->lastOwnCollider, "wheel");
    // The ground hears of the body's object, and which collider touched it.
    EXPECT_EQ(ground->lastOther, "car");
    EXPECT_EQ(ground->lastOtherCollider, "wheel");
}

TEST(PhysicsWorld, CallbacksMayDestroyOrCreateObjects) {
    struct Case {
        const char* name;
        std::function<void(ContactLog&, const Collision&)> react;
        bool boxSurvives, groundSurvives;
    };
    const std::vector<Case> cases = {
        {"box destroys itself",
         [](ContactLog& me, const Collision&) { me.scene().Destroy(&me.gameObject()); }, false,
         true},
        {"box destroys the ground",
         [](ContactLog& me, const Collision& c) { me.scene().Destroy(c.gameObject.get()); }, true,
         false},
        {"box spawns a body beneath itself",
         [](ContactLog& me, const Collision&) {
             MakeBox(me.scene(), "spawned", me.transform().Position().xy() + Vec2{0, 2});
         },
         true, true},
        {"box changes its body",
         [](ContactLog& me, const Collision&) {
             auto* rb = me.GetComponent<Rigidbody2D>();
             rb->SetBodyType(Rigidbody2D::BodyType::Kinematic);
             rb->SetVelocity({0, 1});
         },
         true, true},
    };
    for (const Case& c : cases) {
        ContactLog::liveEnters = ContactLog::liveExits = 0;
        PhysicsWorldFixture w([&](Scene& s) {
            MakeGround(s).AddComponent<ContactLog>();
            MakeBox(s, "box", {0, 2}).AddComponent<ContactLog>().onEnter = c.react;
        });
        Ref<ContactLog> ground = w.Get<ContactLog>("ground");
        Ref<ContactLog> box = w.Get<ContactLog>("box");
        w.Steps(60);
        EXPECT_EQ(static_cast<bool>(box), c.boxSurvives) << c.name;
        EXPECT_EQ(static_cast<bool>(ground), c.groundSurvives) << c.name;
        // Each side heard the begin once; when one side went away the other
        // heard the end, with the other object reading absent.
        EXPECT_GE(ContactLog::liveEnters, 2) << c.name;
        if (!c.boxSurvives) {
            EXPECT_EQ(ground->enters, 1) << c.name;
            EXPECT_EQ(ground->exits, 1) << c.name;
            EXPECT_TRUE(ground->lastOtherGone) << c.name;
        }
        if (!c.groundSurvives) {
            EXPECT_EQ(box->exits, 1) << c.name;
            EXPECT_TRUE(box->lastOtherGone) << c.name;
            EXPECT_LT(w.Find("box")->transform().Position().y, 0)
                << c.name;  // nothing holds it now
        }
        EXPECT_EQ(w.Errors(), 0) << c.name;
    }
}

TEST(PhysicsWorld, ACallbackMayReplaceTheSceneAtOnce) {
    PhysicsWorldFixture w([](Scene& s) {
        MakeGround(s).AddComponent<ContactLog>();
        MakeBox(s, "box", {0, 2}).AddComponent<ContactLog>().onEnter = [](ContactLog& me,
                                                                          const Collision&) {
            me.engine().LoadSceneNow("next", [](Scene& next) { MakeBox(next, "fresh", {0, 0}); });
        };
        MakeBox(s, "second", {0.1f, 2.5f}).AddComponent<ContactLog>();
    });
    w.Steps(60);
    EXPECT_EQ(w.engine.scene()->name(), "next");
    ASSERT_NE(w.Find("fresh"), nullptr);
    EXPECT_LT(w.Find("fresh")->transform().Position().y, -1);  // the new world steps on
    EXPECT_EQ(w.Errors(), 0);
}

TEST(PhysicsWorld, ADestroyedObjectHearsNothingMoreAndEndsItsContacts) {
    ContactLog::liveEnters = ContactLog::liveExits = 0;
    PhysicsWorldFixture w([](Scene& s) {
        MakeGround(s).AddComponent<ContactLog>();
        GameObject& box = MakeBox(s, "box", {0, 1.2f});
        box.AddComponent<ContactLog>();
        // The same box's second collider on a child also touches the ground.
        GameObject& foot = s.CreateObject("foot", &box.transform());
        foot.transform().SetLocalPosition({1, 0, 0});
        foot.AddComponent<BoxCollider2D>();
        foot.AddComponent<ContactLog>();
    });
    w.Steps(50);
    auto* ground = w.Get<ContactLog>("ground");
    EXPECT_EQ(ground->enters, 2);  // one per pair of colliders
    int boxEnters = ContactLog::liveEnters - ground->enters;
    EXPECT_EQ(boxEnters, 3);  // box hears both pairs, the foot its own
    w.engine.scene()->Destroy(w.Find("box"));
    w.Steps(1);  // the box goes at the end of this frame...
    EXPECT_EQ(ground->exits, 0);
    w.Steps(1);  // ...and its partners hear the ends after the next step
    EXPECT_EQ(ground->exits, 2);
    EXPECT_EQ(ContactLog::liveExits, 2);  // nothing reached the destroyed objects
    w.Steps(10);
    EXPECT_EQ(ContactLog::liveExits, 2);
}

TEST(PhysicsWorld, InstalledAfterASceneWasBuiltItTakesOverItsBodies) {
    Engine e;
    e.LoadSceneNow("late", [](Scene& s) {
        MakeGround(s);
        MakeBox(s, "box", {0, 3});
    });
    auto* rb = e.scene()->Find("box")->GetComponent<Rigidbody2D>();
    // No physics yet: the component keeps its values, queries find nothing.
    rb->SetVelocity({1, 2});
    EXPECT_EQ(rb->velocity(), (Vec2{1, 2}));
    rb->MoveRotation(30);
    EXPECT_FLOAT_EQ(e.scene()->Find("box")->transform().Rotation(), 30);
    EXPECT_TRUE(Physics2D::RaycastAll({0, 3}, {0, 0}).empty());
    PhysicsWorld& pw = InstallPhysics(e);
    EXPECT_EQ(&InstallPhysics(e), &pw);  // once
    EXPECT_EQ(pw.BodyCount(), 2);
    EXPECT_EQ(rb->velocity(), (Vec2{1, 2}));
    EXPECT_NEAR(rb->rotation(), 30, 1e-4f);
    EXPECT_EQ(Physics2D::RaycastAll({0, 3}, {0, 0}).size(), 1u);
    for (int k = 0; k < 120; ++k) e.Tick();
    EXPECT_NEAR(e.scene()->Find("box")->transform().Position().y, 1, 0.05f);
}

struct LayerCase {
    const char* lower;
    const char* upper;
    bool collide;
};

TEST(PhysicsWorld, TheLayerMatrixDecidesWhichBodiesTouch) {
    const LayerCase cases[] = {
        {"Player3", "Player3", false},  // one ragdoll's own limbs pass through each other
        {"Player", "Player", false},
        {"Player3", "Player4", true},  // two ragdolls collide
        {"Player3", "Default", true},
        {"Default", "Default", true},
        {"Water", "Player7", true},
        // Ground sensors feel the world, not ragdolls nor each other.
        {"Default", "GroundSensor", true},
        {"GroundSensor", "Player", false},
        {"Player6", "GroundSensor", false},
        {"GroundSensor", "GroundSensor", false},
    };
    for (const LayerCase& c : cases) {
        PhysicsWorldFixture w([&](Scene& s) {
            MakeBox(s, "lower", {0, 0}, {4, 1}, Rigidbody2D::BodyType::Static)
                .SetLayer(std::string(c.lower));
            MakeBox(s, "upper", {0, 2}).SetLayer(std::string(c.upper));
        });
        w.Steps(60);
        float y = w.Find("upper")->transform().Position().y;
        if (c.collide)
            EXPECT_NEAR(y, 1, 0.02f) << c.lower << " / " << c.upper;
        else
            EXPECT_LT(y, -1) << c.lower << " / " << c.upper;
        EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(Layers::NameToLayer(c.lower),
                                                     Layers::NameToLayer(c.upper)),
                  !c.collide);
    }
}

TEST(PhysicsWorld, ChangingALayerOrTheMatrixRefiltersAtOnce) {
    PhysicsWorldFixture w([](Scene& s) {
        MakeBox(s, "floor", {0, 0}, {4, 1}, Rigidbody2D::BodyType::Static)
            .SetLayer(std::string("Player2"));
        MakeBox(s, "crate", {0, 2}).SetLayer(std::string("Player1"));
    });
    w.Steps(60);
    EXPECT_NEAR(w.Find("crate")->transform().Position().y, 1, 0.02f);
    // Same ragdoll layer as the floor: it sinks through.
    w.Find("crate")->SetLayer(std::string("Player2"));
    w.Steps(10);
    EXPECT_LT(w.Find("crate")->transform().Position().y, 0.9f);
    // Back on its own layer, but now the matrix parts the two layers.
    w.Find("crate")->transform().SetPosition({0, 3, 0});
    w.Find("crate")->SetLayer(std::string("Player1"));
    int p1 = Layers::NameToLayer("Player1"), p2 = Layers::NameToLayer("Player2");
    Physics2D::SetIgnoreLayerCollision(p1, p2, true);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(p2, p1));
    w.Steps(60);
    EXPECT_LT(w.Find("crate")->transform().Position().y, 0);
    w.physics.ResetLayerCollisions();
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(p1, p2));
    // An unknown layer name is an error naming the object; nothing changes.
    EXPECT_FALSE(w.Find("crate")->SetLayer(std::string("Player9")));
    EXPECT_EQ(w.Find("crate")->Layer(), p1);
    EXPECT_EQ(w.LinesWith("crate: "), 1);
    EXPECT_EQ(Physics2D::GetMask({"Player1", "Nope"}), 1u << p1);
    EXPECT_EQ(w.Errors(), 2);
}

}  // namespace
}  // namespace fy
