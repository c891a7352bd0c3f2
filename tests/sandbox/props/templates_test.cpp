// The sandbox's templates as clones in a live physics world: the figure's
// parts and hinges, the guns' fire points, the vehicles' wheels, masses,
// tags, and the sound objects clearing themselves.
#include "sandbox/props/templates.h"

#include <gtest/gtest.h>

#include "common/randomname.h"
#include "common/trash.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/physics.h"
#include "sandbox/props/music_dropper.h"
#include "support/sandbox_game.h"

namespace fy::sandbox_test {
namespace {

// One running game on SampleScene that a whole test shares. Clones stay in the scene, so a later
// one meets the earlier ones unless the test places it elsewhere.
struct World {
    SandboxGame game{"SampleScene"};
    // Gives back a raw pointer to a clone that has lived through physics steps, so it has begun to
    // fall from `at`. Tests that outlast a clone's life need a Ref instead.
    GameObject* Clone(const TemplateRef& t, Vec3 at = {0, 4, 0}) {
        GameObject* g = game.scene().Instantiate(*t, at, 0);
        game.Seconds(0.05f);  // past a physics step: bodies, shapes and joints are built
        return g;
    }
};

// The search takes in the root's own body as well as those below it, so a vehicle's sum holds
// chassis and wheels.
float TotalMass(GameObject& g) {
    float m = 0;
    for (Rigidbody2D* b : g.GetComponentsInChildren<Rigidbody2D>()) m += b->Mass();
    return m;
}

// One row per template. `make` is a function pointer, so each template is built inside the loop,
// once the world exists.
struct MassCase {
    TemplateRef (*make)();
    const char* name;
    const char* tag;
    // Both ends are allowed: a knife of exactly 0.2 kg passes.
    float lo, hi;  // kg, the whole thing
};

TEST(SandboxTemplates, MassesAndTagsAreSensible) {
    const MassCase cases[] = {
        {MakeKnifeTemplate, "Knifes", "Untagged", 0.2f, 0.5f},
        {MakeBombTemplate, "Bombs", "Untagged", 0.5f, 1.5f},
        {MakeBananaTemplate, "RealBanana", "Untagged", 0.1f, 0.4f},
        {MakeWoodTemplate, "Wood", "Object", 1, 3},
        {MakeBasketballTemplate, "BasketBall", "Untagged", 0.5f, 0.7f},
        {MakeMusicDropperTemplate, "MusicDropper", "Untagged", 1, 4},
        {MakeCarTemplate, "CarBoii", "Car", 6, 15},
        {MakeVanTemplate, "VanBoii", "Car", 9, 20},
        {MakeTableTemplate, "Tables", "Object", 3, 10},
    };
    World w;
    // Every clone lands on the same default spot among the earlier ones. That does no harm here,
    // since only names, tags, shapes and masses are read, not positions.
    for (const MassCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* g = w.Clone(c.make());
        EXPECT_EQ(g->name, std::string(c.name) + "(Clone)");
        EXPECT_EQ(g->tag, c.tag);
        ASSERT_NE(g->GetComponent<Rigidbody2D>(), nullptr);
        EXPECT_FALSE(g->GetComponents<Collider2D>().empty());
        for (Collider2D* col : g->GetComponentsInChildren<Collider2D>())
            EXPECT_TRUE(col->HasShape());
        float m = TotalMass(*g);
        EXPECT_GE(m, c.lo);
        EXPECT_LE(m, c.hi);
    }
    EXPECT_EQ(w.game.Problems(), 0);
}

TEST(SandboxTemplates, RagdollsAreElevenHingedPartsMirroredBetweenFacings) {
    World w;
    // The figures stand six units apart, clear of each other while their joints are built.
    GameObject* right =
        w.Clone(MakeRagdollTemplate("RagdollBananaright", Facing::Right), {-3, 4, 0});
    GameObject* left = w.Clone(MakeRagdollTemplate("RagdollBananaleft", Facing::Left), {3, 4, 0});
    for (GameObject* r : {right, left}) {
        SCOPED_TRACE(r->name);
        std::vector<Rigidbody2D*> parts = r->GetComponentsInChildren<Rigidbody2D>();
        ASSERT_EQ(parts.size(), static_cast<size_t>(kRagdollParts));
        for (Rigidbody2D* p : parts) {
            EXPECT_EQ(p->gameObject().tag, "Player") << p->gameObject().name;
            EXPECT_EQ(Layers::LayerToName(p->gameObject().Layer()), "Player");
        }
        EXPECT_EQ(parts[0], r->GetComponent<Rigidbody2D>());  // the root is a part
        std::vector<HingeJoint2D*> hinges = r->GetComponentsInChildren<HingeJoint2D>();
        // One hinge fewer than parts is the least that can hold them all together as one figure.
        ASSERT_EQ(hinges.size(), static_cast<size_t>(kRagdollParts - 1));
        for (HingeJoint2D* h : hinges) {
            EXPECT_TRUE(h->useLimits);
            EXPECT_LE(h->lowerAngle, h->upperAngle);
            EXPECT_TRUE(h->IsActive()) << h->gameObject().name;
            ASSERT_NE(h->connectedBody(), nullptr);
            // The body at a hinge's other end must belong to this figure's own tree, so no joint
            // may tie the two figures together.
            EXPECT_TRUE(h->connectedBody()->gameObject().transform().IsChildOf(&r->transform()));
        }
        float m = TotalMass(*r);
        EXPECT_GT(m, 4);
        EXPECT_LT(m, 10);
    }
    // The left figure is the right one mirrored: parts at negated x, limits
    // swapped and negated.
    auto rh = right->GetComponentsInChildren<HingeJoint2D>();
    // Hinges are paired by index, which needs both facings to build their parts in the same order;
    // the name check below catches a change. The counts were asserted equal above, so rh's size
    // bounds lh too.
    auto lh = left->GetComponentsInChildren<HingeJoint2D>();
    for (size_t k = 0; k < rh.size(); ++k) {
        EXPECT_EQ(rh[k]->gameObject().name, lh[k]->gameObject().name);
        // Right limits of -10 to 40, for example, need left limits of -40 to 10: -10 equals -(10)
        // here, and 40 equals -(-40) on the next line.
        EXPECT_FLOAT_EQ(rh[k]->lowerAngle, -lh[k]->upperAngle);
        EXPECT_FLOAT_EQ(rh[k]->upperAngle, -lh[k]->lowerAngle);
    }
    EXPECT_EQ(w.game.Problems(), 0);
}

TEST(SandboxTemplates, GunsCarryAFirePointAtTheMuzzleAndARandomName) {
    World w;
    for (Facing facing : {Facing::Right, Facing::Left}) {
        GameObject* gun =
            w.Clone(MakeGunTemplate(facing == Facing::Right ? "RealGunR" : "RealGunL", facing),
                    {3.f * static_cast<float>(facing), 4, 0});
        EXPECT_EQ(gun->tag, "Gun");
        EXPECT_NE(gun->GetComponent<Randomname>(), nullptr);
        ASSERT_GE(gun->transform().ChildCount(), 1);
        // The fire point is looked up by position, so it has to stay the gun's first child; a
        // child added ahead of it fails the name check.
        Transform* fire = gun->transform().GetChild(0);
        EXPECT_EQ(fire->gameObject().name, "FirePos");
        // Both are world positions, so the offset at which the gun was placed cancels out.
        float muzzle = fire->Position().x - gun->transform().Position().x;
        // Multiplying by the facing folds both sides into one test: if left counts as -1, a muzzle
        // 0.8 to the left gives -0.8 * -1 = 0.8, which passes.
        EXPECT_GT(muzzle * static_cast<float>(facing), 0.5f);
        EXPECT_FLOAT_EQ(fire->Rotation(), gun->transform().Rotation());
        float mass = TotalMass(*gun);
        EXPECT_GT(mass, 0.5f);
        EXPECT_LT(mass, 2);
    }
}

TEST(SandboxTemplates, VehiclesRideOnTheirFirstTwoChildrenAsWheels) {
    World w;
    float x = -4;
    for (const TemplateRef& t : {MakeCarTemplate(), MakeVanTemplate()}) {
        GameObject* v = w.Clone(t, {x, 4, 0});
        // The car stands at -4 and the van at 4, so neither rests on the other.
        x += 8;
        SCOPED_TRACE(v->name);
        Rigidbody2D* chassis = v->GetComponent<Rigidbody2D>();
        ASSERT_GE(v->transform().ChildCount(), 2);
        for (int k = 0; k < 2; ++k) {
            GameObject& wheel = v->transform().GetChild(k)->gameObject();
            WheelJoint2D* joint = wheel.GetComponent<WheelJoint2D>();
            ASSERT_NE(joint, nullptr) << wheel.name;
            // The joint sits on the wheel and points back to the chassis, not the other way round.
            EXPECT_EQ(joint->connectedBody(), chassis);
            EXPECT_TRUE(joint->IsActive());
            EXPECT_NE(wheel.GetComponent<CircleCollider2D>(), nullptr);
            EXPECT_NE(wheel.GetComponent<Rigidbody2D>(), nullptr);
        }
        // Local x is measured from the chassis, so the vehicle's place in the world does not
        // matter.
        EXPECT_LT(v->transform().GetChild(0)->LocalPosition().x, 0);  // back wheel first
    }
}

TEST(SandboxTemplates, TheBasketballBouncesAndTheMusicBoxHasItsTunes) {
    World w;
    GameObject* ball = w.Clone(MakeBasketballTemplate());
    EXPECT_GE(ball->GetComponent<CircleCollider2D>()->bounciness, 0.7f);
    GameObject* box = w.Clone(MakeMusicDropperTemplate());
    ASSERT_NE(box->GetComponent<AudioSource>(), nullptr);
    ASSERT_NE(box->GetComponent<MusicDropper>(), nullptr);
    EXPECT_EQ(box->GetComponent<MusicDropper>()->tunes.size(), 3u);
}

TEST(SandboxTemplates, SoundObjectsClearThemselvesFiveSecondsAfterTheyStart) {
    World w;
    const TemplateRef death = MakeDeathSoundTemplate(),
                      squish = MakeSoundObjectTemplate("SquishSound", {"squish"});
    // A Ref turns false once its object is destroyed, which the last loop relies on; a raw pointer
    // would dangle there.
    std::vector<Ref<GameObject>> sounds;
    for (const TemplateRef* t : {&death, &squish}) {
        // Instantiated directly, because Clone would play 0.05 s and use up part of the time
        // measured below.
        GameObject* s = w.game.scene().Instantiate(**t, Vec3{0, 4, 0}, 0);
        EXPECT_NE(s->GetComponent<AudioSource>(), nullptr);
        EXPECT_NE(s->GetComponent<Trash>(), nullptr);
        sounds.push_back(s);
    }
    // The first tick starts the objects and their countdown. They must be alive 4.9 s later and
    // gone at 5.1 s, which pins the five seconds to within a tenth either way.
    w.game.e->Tick();  // they start
    w.game.Seconds(4.9f);
    for (auto& s : sounds) EXPECT_TRUE(s);
    w.game.Seconds(0.2f);
    for (auto& s : sounds) EXPECT_FALSE(s);
}

}  // namespace
}  // namespace fy::sandbox_test
