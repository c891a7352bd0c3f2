// The hand on each thing: which thing an object belongs to, freezing
// against gravity and a blast, letting go, duplicating (a dead figure's
// copy is dead and is no ragdoll request), deleting one thing.
#include <gtest/gtest.h>

#include "sandbox/ragdoll/balance.h"
#include "sandbox/weapons/explode.h"
#include "tools_rig.h"

namespace fy::tools_test {
namespace {

TEST(ThingOf, NamesTheContainersChildThatHoldsAnObjectAndNothingOutsideIt) {
    ToolsGame g;
    GameObject* figure = g.Spawn("RagdollBananaleft");
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(ThingOf(figure), figure);
    auto parts = figure->GetComponentsInChildren<Rigidbody2D>();
    ASSERT_GT(parts.size(), 3u);
    // A part may sit at any depth below the figure, and the answer must still be the container's
    // direct child.
    for (Rigidbody2D* part : parts) EXPECT_EQ(ThingOf(&part->gameObject()), figure);
    // Trash is the container itself, so it counts as outside: only what lies below it belongs to a
    // thing.
    for (const char* outside : {"Ground", "WallLeft", "Canvas", "Trash", "Main Camera", "UIStuff"}) {
        GameObject* o = g.scene().Find(outside);
        ASSERT_NE(o, nullptr) << outside;
        EXPECT_EQ(ThingOf(o), nullptr) << outside;
    }
    EXPECT_EQ(ThingOf(nullptr), nullptr);
}

TEST(Freeze, HoldsAThingInTheAirAgainstGravityAndABlastAndShowsInTheDump) {
    ToolsGame g;
    GameObject* crate = g.Spawn("Crate");
    ASSERT_NE(crate, nullptr);
    g.Seconds(0.1f);  // falling
    Rigidbody2D* body = BodyOf(*crate);
    ASSERT_NE(body, nullptr);
    // The crate must already be moving, or the freeze would have no velocity to stop and the test
    // would prove less.
    ASSERT_LT(body->velocity().y, -0.1f);
    ASSERT_TRUE(g.tools().Freeze(crate));
    EXPECT_FALSE(g.tools().Freeze(crate));  // already frozen
    ASSERT_NE(crate->GetComponent<Frozen>(), nullptr);
    // The pose is read after the freeze, so what is checked is that it holds from then on.
    const Vec2 at = body->position();
    const float turned = body->rotation();
    g.Seconds(1);
    EXPECT_EQ(body->position(), at);
    EXPECT_EQ(body->rotation(), turned);
    // A blast right beside it pushes nothing.
    Explode(at + Vec2{0.5f, 0}, 15, 10);
    g.Seconds(0.5f);
    EXPECT_NEAR(body->position().x, at.x, 1e-5f);
    EXPECT_NEAR(body->position().y, at.y, 1e-5f);
    EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
    // The dump shows it on the thing's root.
    const nlohmann::json dump = g.Dump();
    // This stays false both when the root is not in the dump and when it is listed without the
    // behaviour, so either one fails the test.
    bool shown = false;
    for (const auto& o : dump["objects"])
        if (o["path"] == crate->Path()) shown = o["behaviours"].contains("Frozen");
    EXPECT_TRUE(shown) << crate->Path();
}

TEST(Freeze, HoldsAStandingFigureWhoseControllerTurnsItsParts) {
    ToolsGame g;
    GameObject* figure = g.Spawn("RagdollBananaleft");
    g.Seconds(0.3f);
    ASSERT_TRUE(g.tools().Freeze(figure));
    // Every body of the figure is recorded, since holding only the root would leave the limbs free
    // to swing or be turned by the controller.
    std::vector<std::pair<Rigidbody2D*, Vec2>> was;
    for (Rigidbody2D* b : figure->GetComponentsInChildren<Rigidbody2D>())
        was.emplace_back(b, b->position());
    g.Seconds(1.5f);
    for (auto& [b, at] : was) {
        EXPECT_NEAR(b->position().x, at.x, 1e-4f) << b->gameObject().name;
        EXPECT_NEAR(b->position().y, at.y, 1e-4f) << b->gameObject().name;
    }
}

TEST(Unfreeze, LetsTheThingGoWithNoVelocityAndItFalls) {
    ToolsGame g;
    GameObject* crate = g.Spawn("Crate");
    g.Seconds(0.1f);
    Rigidbody2D* body = BodyOf(*crate);
    ASSERT_TRUE(g.tools().Freeze(crate));
    g.Seconds(0.5f);
    const float y = body->position().y;
    ASSERT_TRUE(g.tools().Unfreeze(crate));
    // A second call finds nothing to release and returns false, just as a second Freeze does.
    EXPECT_FALSE(g.tools().Unfreeze(crate));
    EXPECT_EQ(crate->GetComponent<Frozen>(), nullptr);
    EXPECT_EQ(body->bodyType, Rigidbody2D::BodyType::Dynamic);
    // The crate was falling when it was frozen; that speed must not come back on release.
    EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
    EXPECT_EQ(body->angularVelocity(), 0);
    g.e->Tick();
    // One frame of gravity from rest: slow, and downwards.
    EXPECT_LT(body->velocity().y, 0);
    EXPECT_GT(body->velocity().y, -1.f);
    g.Seconds(0.3f);
    EXPECT_LT(body->position().y, y - 0.1f);
}

TEST(Duplicate, ADeadFigureCopiesDeadBesideItselfWithoutCountingAsARequest) {
    ToolsGame g;
    GameObject* figure = g.Spawn("RagdollBananaleft");
    g.Seconds(0.5f);
    Balance* life = figure->GetComponent<Balance>();
    ASSERT_NE(life, nullptr);
    life->playerhealth = 0;
    // The death is noticed while frames run, not when the health is set, so some play is needed
    // before the flag can be checked.
    g.Seconds(0.1f);
    ASSERT_TRUE(life->broisdeadlol);
    // The count is read after the spawn, so only the copy could change it.
    const int amount = g.ui().amount;
    GameObject* copy = g.tools().Duplicate(figure);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(g.Things().size(), 2u);
    EXPECT_EQ(g.ui().amount, amount);
    Balance* copied = copy->GetComponent<Balance>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->broisdeadlol);
    EXPECT_LE(copied->playerhealth, 0);
    EXPECT_EQ(copied->force, 0);
    // The copy plays on for a while, because its own updates could otherwise bring it back to life
    // unnoticed.
    g.Seconds(0.5f);
    EXPECT_TRUE(copied->broisdeadlol);
    // Beside it, not on it, at the same height, and inside the walls.
    const Vec3 a = figure->transform().Position(), b = copy->transform().Position();
    // The distance is taken without its sign, as the copy may go to either side; the next check
    // keeps it between the walls.
    EXPECT_GT(std::fabs(b.x - a.x), 0.5f);
    EXPECT_LT(std::fabs(b.x), YardTools::kWallX);
}

TEST(Duplicate, KeepsACopyInsideTheWallsAndItsOrientation) {
    ToolsGame g;
    g.ui().Rechanger();  // orientation 1: mirrored things
    GameObject* plank = g.Spawn("Wood");
    ASSERT_NE(plank, nullptr);
    // The plank is put close to the right wall, so the copy has to go to its left, at an x below
    // 9.5.
    plank->transform().SetPosition({9.5f, 2, 0});
    g.e->Tick();
    GameObject* copy = g.tools().Duplicate(plank);
    ASSERT_NE(copy, nullptr);
    // The scale is compared with its sign, so a copy flipped the other way would fail.
    EXPECT_EQ(copy->transform().LocalScale().x, plank->transform().LocalScale().x);
    EXPECT_LT(copy->transform().Position().x, 9.5f);
    EXPECT_EQ(copy->name, plank->name);
}

TEST(Delete, RemovesThatThingOnly) {
    ToolsGame g;
    GameObject* a = g.Spawn("Crate");
    GameObject* b = g.Spawn("Brick");
    GameObject* c = g.Spawn("Tables");
    ASSERT_TRUE(a && b && c);
    // The ground is no thing of the yard, so the call must refuse it and remove nothing.
    EXPECT_FALSE(g.tools().Delete(g.scene().Find("Ground")));
    ASSERT_TRUE(g.tools().Delete(b));
    // A frame runs before the list is read, so a removal that waits for the frame to finish has
    // taken effect.
    g.e->Tick();
    auto left = g.Things();
    ASSERT_EQ(left.size(), 2u);
    // The survivors are the same objects in the same order, not rebuilt ones.
    EXPECT_EQ(left[0], a);
    EXPECT_EQ(left[1], c);
}

}  // namespace
}  // namespace fy::tools_test
