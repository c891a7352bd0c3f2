// Inside the physics layer only: the world's contact filter and listener. The
// filter reads the layer matrix; the listener keeps what began and ended in a
// step (and what struck) until the step is over, then hands it to the
// behaviours of both sides.
#pragma once

#include <box2d/box2d.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/physics/records.h"

namespace fy {

class PhysicsWorld;

namespace physics_detail {

struct RecordPools;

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

struct ContactBook : b2ContactListener, b2ContactFilter {
    // `pools` finds the body a shape sits on.
    ContactBook(const uint32_t* ignoreMatrix, const RecordPools& pools);
    ContactBook(const ContactBook&) = delete;
    ContactBook& operator=(const ContactBook&) = delete;

    const uint32_t* ignore;  // the owner's layer matrix
    const RecordPools& pools;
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
    uint64_t stepStamp = 0;             // counts steps
    // Box2D's continuous loop measured in the step: the solver's reports so
    // far, and the impacts the loop stopped at (each a rescan of every pair).
    uint64_t solveReports = 0;
    int loopImpacts = 0;
    bool callbacksRan = false;  // contact callbacks ran since the step: transforms may have moved
    // Pairs of shapes (the lower address first) whose contact, should it
    // begin in the next step, goes on from before: nothing is queued for it.
    std::vector<std::pair<const ShapeRec*, const ShapeRec*>> carried;

    // Hands the step's contacts to the behaviours of `owner`'s scene.
    void DeliverContacts(PhysicsWorld& owner);

    // Box2D callbacks.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
    // This step's record of a contact that struck, or null.
    Struck* FindStruck(b2Contact* contact);

    void QueueContact(b2Contact* contact, bool begin);
    // The event's colliders, and the objects of the bodies they sit on
    // (the collider's own object for one with no body).
    void NameSides(ContactEvent& e, const ShapeRec& a, const ShapeRec& b) const;
};

}  // namespace physics_detail
}  // namespace fy
