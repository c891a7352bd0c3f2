// The world's records are named by handles: a handle to a record that was
// dropped (its component gone and the lists compacted) reads null instead of
// pointing at freed memory, and a slot taken again by a new record does not
// answer to the old handle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/world_state.h"
#include "platform/physics/physics_test_util.h"

namespace fy {
namespace {

using physics_detail::BodyHandle;
using physics_detail::ShapeHandle;
using physics_detail::WorldState;
using testing::MakeBox;
using testing::MakeGround;
using testing::PhysicsWorldFixture;

TEST(PhysicsRecords, ADroppedRecordReadsNullAndItsReusedSlotDoesNotAnswerTheOldHandle) {
    PhysicsWorldFixture w([](Scene& s) {
        MakeGround(s);
        MakeBox(s, "a", {0, 3});
    });
    w.Steps(2);
    WorldState* st = w.physics.state();
    ASSERT_NE(st, nullptr);
    auto* rb = w.Get<Rigidbody2D>("a");
    auto* col = w.Get<BoxCollider2D>("a");
    const BodyHandle body = rb->recHandle();
    const ShapeHandle shape = col->recHandle();
    ASSERT_FALSE(body.IsNull());
    ASSERT_FALSE(shape.IsNull());
    ASSERT_NE(rb->rec(), nullptr);
    EXPECT_EQ(st->Body(body), rb->rec());
    EXPECT_EQ(st->Shape(shape), col->rec());
    EXPECT_EQ(col->rec()->holder, body);  // the shape names its body by handle
    EXPECT_EQ(st->Body(body)->shapes, std::vector<ShapeHandle>{shape});

    w.engine.scene()->Destroy(w.Find("a"));
    w.Steps(2);  // gone at the frame's end, compacted before the next step
    EXPECT_EQ(st->Body(body), nullptr);
    EXPECT_EQ(st->Shape(shape), nullptr);
    EXPECT_EQ(w.physics.BodyCount(), 1);

    // A new body takes the freed slots, under a new generation.
    GameObject& b = MakeBox(*w.engine.scene(), "b", {0, 3});
    w.Steps(1);
    const BodyHandle body2 = b.GetComponent<Rigidbody2D>()->recHandle();
    const ShapeHandle shape2 = b.GetComponent<BoxCollider2D>()->recHandle();
    EXPECT_EQ(body2.index, body.index);
    EXPECT_NE(body2.generation, body.generation);
    EXPECT_EQ(shape2.index, shape.index);
    EXPECT_NE(shape2.generation, shape.generation);
    EXPECT_EQ(st->Body(body), nullptr);
    EXPECT_EQ(st->Shape(shape), nullptr);
    EXPECT_EQ(st->Body(body2), b.GetComponent<Rigidbody2D>()->rec());
    EXPECT_EQ(st->Shape(shape2), b.GetComponent<BoxCollider2D>()->rec());
    EXPECT_EQ(st->Shape(shape2)->holder, body2);
    EXPECT_EQ(w.physics.BodyCount(), 2);
    EXPECT_EQ(w.Errors() + w.Warnings(), 0);
}

// A static collider has a body of its own; when a rigid body joins its
// object, that body's record goes while the collider lives on, on the new
// body. The collider's old link reads null once the lists are compacted.
TEST(PhysicsRecords, AColliderOutlivesItsOwnStaticBodysRecord) {
    PhysicsWorldFixture w([](Scene& s) {
        MakeGround(s);
        GameObject& post = s.CreateObject("post");
        post.transform().SetPosition({0, 4, 0});
        post.AddComponent<BoxCollider2D>();
    });
    w.Steps(2);
    WorldState* st = w.physics.state();
    auto* col = w.Get<BoxCollider2D>("post");
    ASSERT_NE(col->rec(), nullptr);
    const BodyHandle own = col->rec()->own;
    ASSERT_NE(st->Body(own), nullptr);
    EXPECT_EQ(col->rec()->holder, own);
    EXPECT_EQ(col->attachedRigidbody(), nullptr);

    auto& rb = w.Find("post")->AddComponent<Rigidbody2D>();
    w.Steps(2);
    EXPECT_EQ(st->Body(own), nullptr);
    ASSERT_NE(col->rec(), nullptr);
    EXPECT_TRUE(col->rec()->own.IsNull());
    EXPECT_EQ(col->rec()->holder, rb.recHandle());
    EXPECT_EQ(col->attachedRigidbody(), &rb);
    EXPECT_TRUE(col->HasShape());
    w.Steps(30);
    EXPECT_LT(w.Find("post")->transform().Position().y, 3.9f);  // it falls now
    EXPECT_EQ(w.physics.BodyCount(), 2);
}

// Waves of bodies spawned and cleared: the pools hand the freed slots out
// again instead of growing, and hold no record of a gone component.
TEST(PhysicsRecords, PoolsReuseTheirSlotsAcrossWavesOfSpawnsAndClears) {
    constexpr int kWave = 30;
    PhysicsWorldFixture w([](Scene& s) { MakeGround(s, "ground", 0, 400); });
    w.Steps(1);
    WorldState* st = w.physics.state();
    std::vector<BodyHandle> old;
    for (int wave = 0; wave < 6; ++wave) {
        Scene& s = *w.engine.scene();
        std::vector<GameObject*> spawned;
        for (int k = 0; k < kWave; ++k) {
            GameObject& g =
                MakeBox(s, "w" + std::to_string(wave) + "_" + std::to_string(k), {k * 2.f - 30, 3});
            if (k % 3 == 1)
                g.AddComponent<HingeJoint2D>().SetConnectedBody(
                    spawned.back()->GetComponent<Rigidbody2D>());
            spawned.push_back(&g);
        }
        w.Steps(3);
        EXPECT_EQ(w.physics.BodyCount(), 1 + kWave) << wave;
        for (const BodyHandle& h : old) EXPECT_EQ(st->Body(h), nullptr) << wave;
        old.clear();
        for (GameObject* g : spawned) {
            old.push_back(g->GetComponent<Rigidbody2D>()->recHandle());
            s.Destroy(g);
        }
        w.Steps(2);
        for (const BodyHandle& h : old) EXPECT_EQ(st->Body(h), nullptr) << wave;
    }
    // The ground's own body, and nothing of the waves.
    EXPECT_EQ(st->bodyPool.LiveCount(), 1u);
    EXPECT_EQ(st->shapePool.LiveCount(), 1u);
    EXPECT_EQ(st->jointPool.LiveCount(), 0u);
    EXPECT_EQ(st->bodies.size(), 1u);
    EXPECT_EQ(st->shapes.size(), 1u);
    EXPECT_TRUE(st->joints.empty());
    EXPECT_EQ(st->bodyPool.SlotCount(), 1u + kWave);
    EXPECT_EQ(st->shapePool.SlotCount(), 1u + kWave);
    EXPECT_EQ(st->jointPool.SlotCount(), static_cast<size_t>(kWave / 3));
    EXPECT_EQ(w.Errors() + w.Warnings(), 0);
}

}  // namespace
}  // namespace fy
