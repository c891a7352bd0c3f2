// The physics subsystem: one simulated world per scene, the layer collision
// matrix, and the queries (ray casts, point and circle overlaps) that act on
// the current engine's world.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace fy {

class Collider2D;
class Rigidbody2D;
class Transform;

namespace physics_detail {
struct WorldState;
}

struct RaycastHit2D {
    Collider2D* collider = nullptr;    // null: no hit
    Rigidbody2D* rigidbody = nullptr;  // the collider's body; null for a static collider
    Transform* transform = nullptr;    // the body's transform (the collider's own when static)
    Vec2 point{};
    Vec2 normal{};       // surface normal at the hit; zero for a point test
    float distance = 0;  // along the ray from the origin, world units
    float fraction = 0;  // distance over the cast length (0 for a point test)
    explicit operator bool() const { return collider != nullptr; }
};

// How fast bodies are kept from passing through others. Box2D's own loop
// resolves each impact inside the step, but its work grows with fast bodies
// times contacts; the engine's sweeps put a body that passed into something
// back where it first touched it, after the step, at a cost that grows with
// the fast bodies alone. Either way continuous bodies are swept against
// everything and other dynamic bodies against static and kinematic ones.
enum class ContinuousMode {
    Adaptive,  // Box2D's loop, or the engine's sweeps in steps where that loop's work passes a
               // budget
    Box2D,     // Box2D's loop in every step
    Engine,    // the engine's sweeps in every step
};

// What the last physics step did about fast bodies.
struct ContinuousStats {
    bool engineSwept = false;  // the engine swept (Box2D's loop was off)
    int fastBodies = 0;        // dynamic bodies faster than the budget's speed
    int contacts = 0;          // Box2D's contact pairs as the step began
    int putBack = 0;           // bodies the engine's sweep put back
};

// A contact that struck in a step and pushed its two sides apart.
struct ContactImpact {
    Ref<GameObject> bodyA, bodyB;  // each side's body object (a static collider's own)
    Vec2 point{};
    Vec2 normal{};            // from A toward B
    float normalImpulse = 0;  // kg·units/s along the normal, as Collision::normalImpulse
};

class PhysicsWorld : public Subsystem {
public:
    // Layers, collision pairs, gravity and iterations come from `project`;
    // an ignored pair that names no layer is an error line and is skipped.
    explicit PhysicsWorld(const ProjectSettings& project);
    ~PhysicsWorld() override;
    const ProjectSettings& project() const { return project_; }

    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;
    // After every behaviour's FixedUpdate: pending teleports, moves and joint
    // changes, one world step, contact callbacks, then poses to transforms.
    void FixedStep(float dt) override;
    void OnLayerChanged(GameObject& object) override;

    Vec2 gravity() const;
    void SetGravity(Vec2 g);

    // The collision matrix, by layer index (see fy::Layers).
    bool GetIgnoreLayerCollision(int a, int b) const;
    void SetIgnoreLayerCollision(int a, int b, bool ignore);
    // Resets the matrix to the project settings' pairs.
    void ResetLayerCollisions();

    void SetContinuousMode(ContinuousMode mode) { continuousMode_ = mode; }
    ContinuousMode continuousMode() const { return continuousMode_; }

    // Makes every body that waits, then builds the world's broad phase anew
    // with every body's shapes in the order of the world's records, so that
    // two worlds holding the same bodies (a yard saved and the same yard
    // restored elsewhere) find their contacts in the same order from here
    // on. Only where no body touches another yet (straight after a yard is
    // put back, before its first step); false, changing nothing, otherwise
    // or between scenes.
    bool Reseat();

    // Counters, for tests and the inspector.
    int BodyCount() const;
    uint64_t StepCount() const { return steps_; }
    uint64_t EngineSweptSteps() const { return engineSweptSteps_; }
    const ContinuousStats& LastContinuousStats() const { return continuousStats_; }
    // What struck what in the last step, and how hard: the contacts that
    // began with a push (triggers never push), in the order they began, then
    // touching ones that gained a point where their sides ran into each other
    // faster than 1 unit/s (a plank toppling flat onto the ground it stands
    // on), which no OnCollisionEnter reports. A subsystem added after the
    // physics reads them in its own FixedStep.
    const std::vector<ContactImpact>& LastStepImpacts() const { return impacts_; }

    // Engine use: the world of the current scene (null between scenes), and
    // a number that changes with every new world.
    physics_detail::WorldState* state() const { return state_.get(); }
    uint64_t WorldSerial() const { return serial_; }

private:
    void BuildLayerMatrix(bool report);

    ProjectSettings project_;
    std::unique_ptr<physics_detail::WorldState> state_;
    uint64_t serial_ = 0;
    uint32_t ignore_[32] = {};  // bit b of row a: layers a and b do not touch
    uint64_t steps_ = 0;
    uint64_t engineSweptSteps_ = 0;
    ContinuousMode continuousMode_ = ContinuousMode::Adaptive;
    ContinuousStats continuousStats_;
    std::vector<ContactImpact> impacts_;
};

// Adds the physics subsystem to an engine (once), with the engine's project
// settings.
PhysicsWorld& InstallPhysics(Engine& engine);

// Queries and settings on the current engine's physics world. Each takes a
// layer mask (bit n = layer n) that defaults to every layer but
// "Ignore Raycast". Queries see triggers too.
class Physics2D {
public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    static constexpr uint32_t kIgnoreRaycastLayer = 2;
    static constexpr uint32_t kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);

    // Every collider along the ray, nearest first; colliders that contain the
    // origin come first at distance 0. A zero direction tests the point: the
    // colliders that contain it, in the order the query finds them.
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction,
                                                float distance = INFINITY,
                                                uint32_t layerMask = kDefaultRaycastLayers);
    // The first of those; collider null when there is none.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = INFINITY,
                                uint32_t layerMask = kDefaultRaycastLayers);
    // Every collider whose shape overlaps the circle.
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 centre, float radius,
                                                     uint32_t layerMask = kDefaultRaycastLayers);
    static Collider2D* OverlapCircle(Vec2 centre, float radius,
                                     uint32_t layerMask = kDefaultRaycastLayers);
    // Every collider that contains the point.
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point,
                                                    uint32_t layerMask = kDefaultRaycastLayers);

    static bool GetIgnoreLayerCollision(int a, int b);
    static void SetIgnoreLayerCollision(int a, int b, bool ignore = true);
    // Mask of the named layers; an unknown name is an error line and adds
    // nothing.
    static uint32_t GetMask(const std::vector<std::string>& layerNames);

    static Vec2 gravity();
    static void SetGravity(Vec2 g);
};

}  // namespace fy
