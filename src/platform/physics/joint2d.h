// Joints between the body on the joint's own object and a connected body. A
// joint is built or rebuilt before the physics step that follows a change,
// and goes away with either of its bodies.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/physics/record_pool.h"

namespace fy {

class Rigidbody2D;

namespace physics_detail {
struct WorldState;
}

class Joint2D : public Component {
public:
    ~Joint2D() override;

    void SetConnectedBody(Rigidbody2D* body);
    Rigidbody2D* connectedBody() const { return connected_.get(); }
    // In the connected object's local coordinates (position, rotation and
    // scale of its transform).
    virtual void SetConnectedAnchor(Vec2 localToConnected);
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    // The joint acts only while enabled and connected.
    void SetEnabled(bool on);
    bool IsEnabled() const { return enabled; }
    // True while the joint exists in the physics world.
    bool IsActive() const;
    // Rebuilds the joint from the current fields.
    void Refresh();

    void Awake() override;
    void OnDestroy() override;
    void OnActiveChanged(bool active) override;

    // Engine use: the world's record of this joint (null without one, or
    // once the record is gone), and its handle.
    physics_detail::JointRec* rec() const;
    void SetRec(physics_detail::JointRec* r);
    physics_detail::JointHandle recHandle() const { return rec_; }
    bool dirty() const { return dirty_; }
    void ClearDirty() { dirty_ = false; }
    // A connected body was set and has been destroyed since.
    bool ConnectionLost() const { return !connected_ && !connected_.id().IsNull(); }
    void SetConnectedAnchorQuietly(Vec2 a) { connectedAnchor_ = a; }

protected:
    Ref<Rigidbody2D> connected_;
    Vec2 connectedAnchor_{};
    bool dirty_ = true;

private:
    physics_detail::WorldState* world_ = nullptr;  // the world whose pool holds the record
    physics_detail::JointHandle rec_;
};

// A wheel on a suspension: the own body's anchor slides on a spring along
// the axis through the connected anchor, and the own body turns freely
// relative to the connected one (or driven by the motor). On a car the joint
// sits on each wheel, connected to the chassis. With a force limit the joint
// pulls no harder than that: a hand that drags something into a wall lets
// it stay against the wall instead of pulling it (and whatever hangs on it)
// through.
class WheelJoint2D : public Joint2D {
public:
    FY_COMPONENT(WheelJoint2D)
    Vec2 anchor{};  // on the own body, in its object's local coordinates
    // Suspension direction in the own object's local frame as the joint is
    // built; from then on it turns with the connected body.
    Vec2 axis{0, 1};
    // The suspension spring, Hz, and its damping ratio. On a wheel they are
    // reckoned on the wheel's own weight; when the own body is not dynamic (a
    // hand, a mount) on all that hangs on the connected body as the joint is
    // built: the connected body and every body joined to it, so that a
    // figure held by one hand springs at this frequency as a whole.
    float frequency = 2;
    float dampingRatio = 0.7f;
    bool useMotor = false;
    float motorSpeed = 0;  // degrees per second of the own body relative to the connected one
    float maxMotorTorque = 10000;  // N·m
    // Largest force between the own body and the wheel, newtons; 0 (or
    // less) for no limit. Set before the joint is built (or Refresh()).
    float maxForce = 0;
    // 1/s; only while the own body is not dynamic (a hand, a mount): the
    // motion of everything that hangs on the connected body, relative to the
    // connected anchor's point, and its spin, are damped at this rate after
    // every step, so that a thing held up by one point (a figure by a hand)
    // stops swinging about it and flailing. It damps no motion of the whole
    // with that point: what is carried and let go flies on at the speed it
    // had. 0 for none.
    float swingDamping = 0;
    void SetMotorSpeed(float degreesPerSecond);
    void SetUseMotor(bool on);
    void Describe(Describer& d) override;
};

// A pin: the two bodies share the anchor point and turn about it, within the
// angle limits when they are used. The angle is the own body's turn relative
// to the connected body since the joint was built.
class HingeJoint2D : public Joint2D {
public:
    FY_COMPONENT(HingeJoint2D)
    Vec2 anchor{};  // on the own body, in its object's local coordinates
    // In the connected object's local coordinates (world coordinates when
    // pinned to the world). When autoConfigureConnectedAnchor is set it is
    // taken from where the anchor lies as the joint is built.
    Vec2 connectedAnchor{};
    bool autoConfigureConnectedAnchor = true;
    bool useLimits = false;
    float lowerAngle = 0, upperAngle = 0;  // degrees
    bool useMotor = false;
    float motorSpeed = 0;  // degrees per second
    float maxMotorTorque = 10000;
    void SetConnectedAnchor(Vec2 localToConnected) override;
    // The current joint angle, degrees; 0 while the joint is not built. It
    // counts whole turns: a limb wound once round its parent is 360 on.
    float jointAngle() const;
    // The range the limits hold jointAngle() in, degrees: lowerAngle and
    // upperAngle, turned the other way round on a mirrored object. False
    // (and nothing written) while the joint is not built or uses no limits.
    bool JointLimits(float& lower, float& upper) const;
    void Describe(Describer& d) override;
};

}  // namespace fy
