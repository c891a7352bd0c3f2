// The rigid body component: one simulated body per scene object. Its object's
// transform follows the body after every physics step, and code that moves the
// transform (or one of its ancestors) moves the body with it.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/record_pool.h"

namespace fy {

namespace physics_detail {
struct WorldState;
}  // namespace physics_detail

class Rigidbody2D : public Component {
public:
    FY_COMPONENT(Rigidbody2D)
    enum class BodyType { Dynamic, Kinematic, Static };

    // Settings. Scenes set them before the object wakes; a later change is
    // picked up before the next physics step (or at once through the setters).
    BodyType bodyType = BodyType::Dynamic;
    float mass = 0;             // kg; <= 0: from the colliders' density and area
    float gravityScale = 1;     // multiple of the world's gravity
    float drag = 0;             // linear damping, 1/s
    float angularDrag = 0.05f;  // angular damping, 1/s
    bool continuous = false;    // swept collision against everything (fast bodies)
    bool freezeRotation = false;

    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    // World units per second.
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    // Degrees per second, counter-clockwise positive.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // World pose of the body: position in world units, angle in degrees.
    Vec2 position() const;
    float rotation() const;
    // Centre of mass in world coordinates.
    Vec2 worldCenterOfMass() const;
    float Mass() const;  // kg; 0 for static and kinematic bodies
    void SetMass(float kg);
    // Velocity of the body's material at a world point.
    Vec2 GetPointVelocity(Vec2 worldPoint) const;

    // Instantaneous changes of momentum (kg·units/s) and continuous forces
    // (newtons, cleared after each step). Values that are not finite, or that
    // would make the velocity not finite, stop the body with a warning line.
    void AddImpulse(Vec2 impulse);
    void AddImpulseAtPosition(Vec2 impulse, Vec2 worldPoint);
    void AddForce(Vec2 force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint);
    void AddTorque(float torque);

    // The rotation lock; switching it on also stops the spin.
    void SetFreezeRotation(bool frozen);
    bool FreezeRotation() const { return freezeRotation; }
    // Turns the body to `degrees` during the next physics step without
    // leaving any spin behind: afterwards it spins as it did before, whatever
    // joints and contacts did while resisting the turn. A later call before
    // that step replaces the earlier one. MovePosition does the same for the
    // position.
    void MoveRotation(float degrees);
    void MovePosition(Vec2 worldPosition);
    void SetBodyType(BodyType type);
    void SetGravityScale(float scale);
    void SetContinuous(bool on);

    bool IsAwake() const;
    void WakeUp();
    void Sleep();

    // Body frame (position and angle, no scale) to world and back.
    Vec2 GetPoint(Vec2 world) const;
    Vec2 GetRelativePoint(Vec2 local) const;
    Vec2 GetVector(Vec2 world) const;
    Vec2 GetRelativeVector(Vec2 local) const;

    void Awake() override;
    void OnDestroy() override;
    void OnActiveChanged(bool active) override;
    void Describe(Describer& d) override;

    // Engine use: the world's record of this body (null without one, or once
    // the record is gone), and its handle.
    physics_detail::BodyRec* rec() const;
    void SetRec(physics_detail::BodyRec* r);
    physics_detail::BodyHandle recHandle() const { return rec_; }

private:
    friend struct physics_detail::WorldState;
    physics_detail::BodyRec* Live() const;  // the body, made if still pending
    physics_detail::BodyRec* Made() const;  // the body if it is made already, else null
    physics_detail::WorldState* world_ = nullptr;  // the world whose pool holds the record
    physics_detail::BodyHandle rec_;
    // Values kept while the body does not exist (no physics world, or before
    // it is made) so that getters and setters stay meaningful.
    Vec2 velocity_{};
    float angularVelocity_ = 0;
};

}  // namespace fy
