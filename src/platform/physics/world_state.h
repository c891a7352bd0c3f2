// Inside the physics layer only: the records that tie components to Box2D
// bodies, fixtures and joints, and the per-scene world that owns them. No
// header outside src/platform/physics/ may include this one.
#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/joint2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"

namespace fy {

class PhysicsWorld;
class Scene;

namespace physics_detail {

struct ShapeRec;
struct WorldState;

inline b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}
inline bool Finite(float v) {
    return std::isfinite(v);
}
inline bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
inline bool Finite(const b2Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// One Box2D body. Owned by the world; the component (or, for a static
// collider with no body above it, the collider) points at it.
struct BodyRec {
    WorldState* state = nullptr;
    b2Body* body = nullptr;     // null until made (see WorldState::Flush)
    Rigidbody2D* rb = nullptr;  // null for a static collider's own body
    Collider2D* staticOwner = nullptr;
    GameObject* object = nullptr;  // whose transform follows the body
    int depth = 0;                 // of `object` in the hierarchy; poses are written parents first
    // The object's world pose as last read after a sync; a difference before
    // the next step means code moved the transform.
    Vec2 seenPos{};
    float seenRot = 0;
    // The body pose last written to the transform; an unmoved body is skipped.
    b2Vec2 writtenPos{};
    float writtenAngle = 0;
    // The object's world pose as the last step began, after code's moves
    // and jumps reached the body: where drawing blends from (draw_poses.h).
    Vec2 fromPos{};
    float fromRot = 0;
    // Where a contact callback put the object, found before poses are written.
    bool movedByCode = false;
    Vec2 codePos{};
    float codeRot = 0;
    // Settings as applied to the body, to spot changed fields.
    Rigidbody2D::BodyType type = Rigidbody2D::BodyType::Dynamic;
    bool movedStatic = false;  // a static body that code moved: simulated as kinematic
    float mass = 0, gravityScale = 1, drag = 0, angularDrag = 0;
    bool continuous = false, frozen = false;
    // Pending moves for the next step, and their velocity bias during it.
    bool movePos = false, moveRot = false;
    Vec2 targetPos{};
    float targetRot = 0;  // degrees
    bool biasPos = false, biasRot = false;
    b2Vec2 v0{}, vBias{};
    float w0 = 0, wBias = 0;
    // The solid shapes' size about the body's origin, for the engine's own
    // sweeps (continuous.cpp): the smallest distance from a shape's centre to
    // its edge, and the farthest point from the origin. Units.
    float core = 0, extent = 0;
    // Where the step began: world centre of mass and angle (radians), taken
    // only in steps that the engine sweeps itself.
    b2Vec2 startCentre{};
    float startAngle = 0;
    // Its motion through the step as the sweep sees it (the sweep and the
    // frame it began in), worked out once per sweep: valid while
    // `motionStamp` equals the world's `sweepStamp`.
    b2Sweep motion{};
    b2Transform motionStart{};
    uint64_t motionStamp = 0;
    std::vector<ShapeRec*> shapes;
    // Gone (its component destroyed): it stays in the world's list, with no
    // body and no object, until the next step compacts the list.
    bool dead = false;
};

// One collider's fixture.
struct ShapeRec {
    WorldState* state = nullptr;
    Collider2D* collider = nullptr;
    b2Fixture* fixture = nullptr;
    BodyRec* holder = nullptr;  // the body the fixture sits on
    BodyRec* own = nullptr;     // the static body made for this collider alone
    int layer = 0;
    bool onBodyObject = true;  // collider shares the body's object
    // What the shape was built from: the object's world scale (own object)
    // or the collider-to-body map (child object).
    Vec3 builtScale{};
    float builtMap[6] = {};
    bool pending = true;                     // waits for the next flush
    bool enabledBuilt = true;                // the component's enabled flag when last built
    bool refused = false;                    // the last build gave an error: no fixture
    const Transform* builtParent = nullptr;  // the collider object's parent when built
    bool dead = false;  // its collider is gone; freed when the lists are compacted
    // The step (WorldState::stepStamp) in which a contact of this shape last
    // struck: the solver's reports of other contacts skip the look-up.
    uint64_t struckStamp = 0;
    // The box its fixture swept through the step, worked out once per sweep
    // (valid while `sweptStamp` equals the world's `sweepStamp`).
    b2AABB swept{};
    uint64_t sweptStamp = 0;
};

struct JointRec {
    WorldState* state = nullptr;
    Joint2D* component = nullptr;
    b2Joint* joint = nullptr;
    b2Body* builtA = nullptr;
    b2Body* builtB = nullptr;
    bool isWheel = false;
    b2Body* carrier = nullptr;
    b2Joint* link = nullptr;
    Rigidbody2D* ownRb = nullptr;  // found once; components never leave their object
    bool reportedFault = false;
    bool dead = false;  // its component is gone; freed when the lists are compacted
    bool Built() const { return joint || link || carrier; }
};

// The carrier of a wheel joint with a force limit weighs what the body it
// holds weighs, within these bounds: light enough to add little to a small
// thing's swing, heavy enough that the solver passes its pull on to a heavy
// thing within a step (lighter, a van held still bobs on it).
inline constexpr float kCarrierMinMass = 0.5f;  // kg
inline constexpr float kCarrierMaxMass = 4;     // kg
inline constexpr float kCarrierRadius = 0.1f;   // units: its inertia is that of a ring this size
inline constexpr float kLinkCorrection = 0.5f;  // share of the carrier's lag made up per step

// How fast (units/s) the two sides of a touching contact must run into each
// other at a point it gains for that to count as a strike: Box2D's own speed
// below which nothing bounces.
inline constexpr float kStrikeSpeed = 1;

// A contact that began or ended during a step (or as a body went away),
// held until delivery. References, not pointers: either side may be gone by
// then.
struct ContactEvent {
    bool begin = true;
    Ref<GameObject> colliderA, bodyA, colliderB, bodyB;
    Vec2 point{};
    Vec2 normal{};       // from A toward B
    Vec2 relVelocity{};  // velocity of B's material relative to A's at the point
    // A begin's total normal impulse from the solves of the step it began in
    // (the larger when Box2D's continuous loop solves it again), kg·units/s.
    float normalImpulse = 0;
};

// A body that the engine's sweep puts back: its motion through the step and
// the share of it (0..1) at which it first touched.
struct SweepHit {
    BodyRec* rec = nullptr;
    b2Sweep sweep{};
    float t = 1;
};

struct WorldState : b2ContactListener, b2ContactFilter, b2DestructionListener {
    WorldState(PhysicsWorld& owner, Scene& scene, const uint32_t* ignoreMatrix);
    ~WorldState() override;
    WorldState(const WorldState&) = delete;
    WorldState& operator=(const WorldState&) = delete;

    PhysicsWorld& owner;
    Scene& scene;
    DrawPoses& drawPoses;  // the engine's: each step's poses go there
    const uint32_t* ignore;  // the owner's layer matrix
    b2World world;
    b2Body* ground = nullptr;                      // anchors hinges that have no connected body
    std::vector<std::unique_ptr<BodyRec>> bodies;  // sorted by depth
    std::vector<ShapeRec*> shapes;
    std::vector<ShapeRec*> rebuild;  // scratch of PreStep
    std::vector<JointRec*> joints;
    std::vector<Rigidbody2D*> pendingBodies;
    std::vector<ShapeRec*> pendingShapes;
    // Records of components that went since the last compaction: a batch of
    // destructions marks them and one pass drops them all (CompactRecords).
    size_t deadRecords = 0;
    std::vector<ContactEvent> events, delivering;
    // The contacts that struck in this step: those that began (with their
    // place in `events`) and touching ones that gained a point where their
    // sides ran into each other (a plank toppling onto the ground it stands
    // on; their place in `strikes`), so that the solver's report of each can
    // be found. Sorted by contact up to `struckSorted`.
    struct Struck {
        b2Contact* contact;
        size_t index;
        bool began;
        bool operator<(const Struck& o) const { return contact < o.contact; }
    };
    std::vector<Struck> struck;
    size_t struckSorted = 0;
    std::vector<ContactEvent> strikes;  // this step's; never delivered as enters
    uint64_t stepStamp = 0;  // counts steps
    std::vector<SweepHit> sweepHits;  // scratch of SweepFastBodies
    std::vector<b2Body*> hung;        // scratch of DampSwings
    uint64_t sweepStamp = 0;          // counts the engine's sweeps: keys their kept motions
    // Box2D's continuous loop measured in the step: the solver's reports so
    // far, and the impacts the loop stopped at (each a rescan of every pair).
    uint64_t solveReports = 0;
    int loopImpacts = 0;
    // Steps in a row in which the loop's measured work passed its budget,
    // and the steps left that the engine sweeps because of it (a heap
    // pressing into the ground).
    int overBudgetSteps = 0;
    int sweepHold = 0;
    bool hasPending = false;
    bool sweeping = false;      // this step: Box2D's own continuous loop is off, the engine sweeps
    bool callbacksRan = false;  // contact callbacks ran since the step: transforms may have moved
    uint64_t epoch = 0;         // changes when the world is torn down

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
    // Drops the records of gone components from every list, one pass each.
    void CompactRecords();
    void MakeBody(BodyRec& r);
    void DestroyBody(BodyRec& r);
    void BuildShape(ShapeRec& s);
    void DropFixture(ShapeRec& s);
    void ApplyMass(BodyRec& r);
    void MeasureShapes(BodyRec& r);
    void SyncSettings(BodyRec& r);
    void AdoptColliders(BodyRec& r);

    // The step.
    void PreStep(float dt);
    void PostStep(float dt);
    void DeliverContacts();
    void WriteBack();
    // Every body's pose as the step began and as it ended, for drawing.
    void RecordDrawPoses();
    void SyncJoints();
    void BuildJoint(JointRec& j);
    void BuildLink(JointRec& j, b2WheelJointDef& wheel);
    void DropJoint(JointRec& j);
    // Damps what hangs on a hand's wheel joint (WheelJoint2D::swingDamping).
    void DampSwings(float h);

    // Continuous collision for the coming step: Box2D's loop, or (when its
    // work would pass the budget, or always in ContinuousMode::Engine) the
    // engine's own sweeps after the step. Returns whether it sweeps.
    bool ChooseSweeps(float dt, ContinuousMode mode, ContinuousStats& stats);
    // Puts every body that passed into something it must not pass back
    // where it first touched it. Returns how many it put back.
    int SweepFastBodies();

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

    // Box2D callbacks.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
    // This step's record of a contact that struck, or null.
    Struck* FindStruck(b2Contact* contact);
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;

    void QueueContact(b2Contact* contact, bool begin);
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
