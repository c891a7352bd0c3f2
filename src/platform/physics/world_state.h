// Inside the physics layer only: the per-scene world, made of its parts: the
// record pools (record_pools.h), the contact filter and listener
// (contact_book.h) and the engine's own sweeps (engine_sweeps.h), with the
// Box2D world they serve, the registration of components and the making of
// bodies (physics_world.cpp, collider2d.cpp, joint2d.cpp) and the step driver
// (world_step.cpp). Nothing outside src/platform/physics/ and its tests may
// include this header or any of its parts.
#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/contact_book.h"
#include "platform/physics/engine_sweeps.h"
#include "platform/physics/joint2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/record_pools.h"
#include "platform/physics/records.h"
#include "platform/physics/rigidbody2d.h"

namespace fy {

class PhysicsWorld;
class Scene;

namespace physics_detail {

// Its parts come first, so that the Box2D world that calls back into them is
// made after them and goes before them.
struct WorldState : RecordPools, ContactBook, EngineSweeps, b2DestructionListener {
    WorldState(PhysicsWorld& owner, Scene& scene, const uint32_t* ignoreMatrix);
    ~WorldState() override;
    WorldState(const WorldState&) = delete;
    WorldState& operator=(const WorldState&) = delete;

    PhysicsWorld& owner;
    Scene& scene;
    DrawPoses& drawPoses;  // the engine's: each step's poses go there
    b2World world;
    b2Body* ground = nullptr;        // anchors hinges that have no connected body
    std::vector<ShapeRec*> rebuild;  // scratch of PreStep
    std::vector<Rigidbody2D*> pendingBodies;
    std::vector<b2Body*> hung;  // scratch of DampSwings
    bool hasPending = false;
    uint64_t epoch = 0;  // changes when the world is torn down

    // Registration from component Awake/OnDestroy.
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    void AddShape(Collider2D& c);
    void RemoveShape(Collider2D& c);
    void AddJoint(Joint2D& j);
    void RemoveJoint(Joint2D& j);

    // Makes every body and shape that waits; bodies first so that shapes
    // find them.
    void Flush();
    bool Reseat();
    void MakeBody(BodyRec& r);
    void DestroyBody(BodyRec& r);
    void BuildShape(ShapeRec& s);
    void DropFixture(ShapeRec& s);
    void ApplyMass(BodyRec& r);
    void SyncSettings(BodyRec& r);
    void AdoptColliders(BodyRec& r);

    // The step driver (world_step.cpp): what code changed goes to the bodies
    // before the step, the poses go back to the transforms after it.
    void PreStep(float dt);
    void PostStep(float dt);
    void WriteBack();
    // Every body's pose as the step began and as it ended, for drawing.
    void RecordDrawPoses();
    void SyncJoints();
    void BuildJoint(JointRec& j);
    void BuildLink(JointRec& j, b2WheelJointDef& wheel);
    void DropJoint(JointRec& j);
    // Damps what hangs on a hand's wheel joint (WheelJoint2D::swingDamping).
    void DampSwings(float h);

    void Teleport(BodyRec& r, Vec2 pos, float rot);
    void WritePose(BodyRec& r);
    void ApplyMoves(BodyRec& r, float dt);
    // Ends a kinematic body's pending move at once, where code put it.
    void LandMove(BodyRec& r);
    bool ShapeOutdated(const ShapeRec& s) const;
    void Refilter(ShapeRec& s);
    void RefilterAll();
    // Zeroes the body's motion, puts it back where it was last seen when its
    // pose is not finite, and writes one warning line.
    void Stop(BodyRec& r, const char* why);

    // Box2D's word that it destroyed a joint or fixture along with a body.
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;
};

// The world of the engine whose frame runs, or null.
WorldState* CurrentState();
WorldState* StateOf(const Component& c);

// A transform's world position (x, y) and rotation (degrees).
void ReadPose(const Transform& t, Vec2& pos, float& rot);
// A collider object's map into its body's frame, the frame taken from the
// body object's transform (a kinematic body moved by code gets there only
// during the step).
Affine ColliderToBody(const Transform& collider, const Transform& bodyObject);

}  // namespace physics_detail
}  // namespace fy
