// Wheel and hinge joints: the components' switches, and building their Box2D
// joints before a step from the bodies that exist then.
#include "platform/physics/joint2d.h"

#include <algorithm>
#include <vector>

#include "platform/core/log.h"
#include "platform/physics/world_state.h"

namespace fy {
namespace physics_detail {
namespace {

b2Body* BodyOf(Rigidbody2D* rb) {
    BodyRec* r = rb ? rb->rec() : nullptr;
    return r ? r->body : nullptr;
}

// A point in an object's local coordinates (with its scale) in its body's
// frame. The frame is taken from the transform, not the body: a kinematic
// body that code moved this frame reaches its new pose only during the step.
b2Vec2 LocalToBody(const Transform& t, Vec2 local) {
    Vec3 w = t.TransformPoint(Vec3{local.x, local.y, 0});
    Vec2 pos;
    float rot;
    ReadPose(t, pos, rot);
    b2Transform frame(ToB2(pos), b2Rot(rot * mathf::Deg2Rad));
    return b2MulT(frame, b2Vec2(w.x, w.y));
}

bool Mirrored(const Transform& t) {
    Vec3 s = t.LossyScale();
    return s.x * s.y < 0;
}

float AngleOf(const Transform& t) {
    Vec2 pos;
    float rot;
    ReadPose(t, pos, rot);
    return rot * mathf::Deg2Rad;
}

// The mass of `body` and of every dynamic body of the scene joined to it,
// through joints of any kind, but not past a body that is not dynamic (the
// ground, a hand's anchor) or a carrier: what hangs on it when it is held.
float HangingMass(b2Body* body) {
    std::vector<b2Body*> found{body};
    float mass = 0;
    for (size_t k = 0; k < found.size(); ++k) {
        mass += found[k]->GetMass();
        for (b2JointEdge* e = found[k]->GetJointList(); e; e = e->next) {
            b2Body* o = e->other;
            if (o->GetType() != b2_dynamicBody || o->GetUserData().pointer == 0) continue;
            if (std::find(found.begin(), found.end(), o) == found.end()) found.push_back(o);
        }
    }
    return mass;
}

// A wheel joint's spring and damper. On a wheel they carry the lighter of the
// two bodies, as usual. A joint whose own body is not dynamic (a hand, a
// mount) carries everything that hangs on the connected body, so that the
// frequency and damping ratio set are what that load feels: a figure held by
// one hand springs at the frequency set, not at the one its hand alone would
// have, five times lower and barely damped.
void WheelSpring(const WheelJoint2D& w, const b2Body* own, b2Body* other, float& stiffness,
                 float& damping) {
    if (own->GetType() == b2_dynamicBody) {
        b2LinearStiffness(stiffness, damping, w.frequency, w.dampingRatio, own, other);
        return;
    }
    const float mass = HangingMass(other);
    const float omega = 2 * b2_pi * w.frequency;
    stiffness = mass * omega * omega;
    damping = 2 * mass * w.dampingRatio * omega;
}

}  // namespace

void WorldState::DropJoint(JointRec& j) {
    if (j.joint) world.DestroyJoint(j.joint);
    j.joint = nullptr;
    if (j.link) world.DestroyJoint(j.link);
    j.link = nullptr;
    if (j.carrier) world.DestroyBody(j.carrier);
    j.carrier = nullptr;
    j.builtA = j.builtB = nullptr;
}

void WorldState::SyncJoints() {
    for (size_t k = 0; k < joints.size(); ++k) {
        JointRec& j = *joints[k];
        if (j.dead) continue;
        Joint2D& c = *j.component;
        GameObject& g = c.gameObject();
        bool want = c.enabled && g.ActiveInHierarchy();
        if (!want) {
            if (j.Built()) DropJoint(j);
            continue;
        }
        if (!j.ownRb) {
            j.ownRb = g.GetComponent<Rigidbody2D>();
            if (!j.ownRb) {
                if (!j.reportedFault) {
                    j.reportedFault = true;
                    LogLine(LogLevel::Error)
                        << g.name << ": " << c.ClassName()
                        << " needs a Rigidbody2D on its own object; the joint does nothing";
                }
                continue;
            }
        }
        b2Body* own = BodyOf(j.ownRb);
        Rigidbody2D* connected = c.connectedBody();
        b2Body* other = BodyOf(connected);
        bool missing = connected ? !other : (j.isWheel || c.ConnectionLost());
        if (!own || missing) {
            // Enabling with nothing to connect does nothing; a connected body
            // that went away took the joint with it.
            if (j.Built()) DropJoint(j);
            continue;
        }
        if (connected == j.ownRb) {
            if (j.Built()) DropJoint(j);
            if (!j.reportedFault) {
                j.reportedFault = true;
                LogLine(LogLevel::Error)
                    << g.name << ": " << c.ClassName()
                    << " cannot connect a body to itself; the joint does nothing";
            }
            continue;
        }
        if (!other) other = ground;
        if (j.joint && !c.dirty() && j.builtA == own && j.builtB == other && (!j.carrier || j.link))
            continue;
        DropJoint(j);
        BuildJoint(j);
        c.ClearDirty();
        // Whatever code moved on its way to where the joint now holds it
        // gets there at once: the way was not a pull.
        if (BodyRec* r = j.ownRb->rec()) LandMove(*r);
        if (BodyRec* r = connected ? connected->rec() : nullptr) LandMove(*r);
    }
}

// A wheel joint with a force limit sits on a carrier instead of the own
// body: a small shapeless body that the own body pulls to the joint's own
// anchor through a motor joint of at most `maxForce`. When what hangs on the
// wheel is blocked (pushed into a wall or the ground) the carrier stays with
// it, so neither the held body nor what is joined to it is torn after the
// own body. The spring keeps the stiffness it would have on the own body.
void WorldState::BuildLink(JointRec& j, b2WheelJointDef& wheel) {
    auto& w = static_cast<WheelJoint2D&>(*j.component);
    Transform& ownT = w.transform();
    b2Body* own = wheel.bodyB;
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.gravityScale = 0;
    // It turns only when the motor has something to turn through it.
    bd.fixedRotation = !w.useMotor;
    Vec3 at = ownT.TransformPoint(Vec3{w.anchor.x, w.anchor.y, 0});
    bd.position = b2Vec2(at.x, at.y);
    bd.angle = AngleOf(ownT);
    j.carrier = world.CreateBody(&bd);
    b2MassData mass;
    mass.mass = std::clamp(wheel.bodyA->GetMass(), kCarrierMinMass, kCarrierMaxMass);
    mass.center.SetZero();
    mass.I = mass.mass * kCarrierRadius * kCarrierRadius;
    j.carrier->SetMassData(&mass);

    b2MotorJointDef link;
    link.bodyA = own;
    link.bodyB = j.carrier;
    link.linearOffset = wheel.localAnchorB;
    link.angularOffset = 0;
    link.maxForce = w.maxForce;
    link.maxTorque = w.useMotor ? std::max(0.f, w.maxMotorTorque) : 0.f;
    link.correctionFactor = kLinkCorrection;
    link.collideConnected = false;
    link.userData.pointer = reinterpret_cast<uintptr_t>(&j);
    j.link = world.CreateJoint(&link);

    wheel.bodyB = j.carrier;
    wheel.localAnchorB.SetZero();
    // As stiff as on the own body itself; the carrier's small mass must not
    // soften it.
    if (w.frequency > 0) WheelSpring(w, own, wheel.bodyA, wheel.stiffness, wheel.damping);
}

void WorldState::BuildJoint(JointRec& j) {
    Joint2D& c = *j.component;
    Transform& ownT = c.transform();
    b2Body* own = BodyOf(j.ownRb);
    Rigidbody2D* connected = c.connectedBody();
    b2Body* other = connected ? BodyOf(connected) : ground;
    if (!own || !other) return;
    if (j.isWheel) {
        auto& w = static_cast<WheelJoint2D&>(c);
        b2WheelJointDef def;
        // The connected body is body A: the suspension axis stays put in its
        // frame (a car's chassis, when the joint sits on the wheel) and the
        // motor turns the own body relative to it.
        def.bodyA = other;
        def.bodyB = own;
        def.localAnchorA = LocalToBody(connected->transform(), w.connectedAnchor());
        def.localAnchorB = LocalToBody(ownT, w.anchor);
        Vec2 axis = ownT.WorldMatrix().ApplyVector(w.axis).Normalized();
        if (axis.SqrMagnitude() == 0) axis = {0, 1};
        def.localAxisA = b2MulT(b2Rot(AngleOf(connected->transform())), ToB2(axis));
        if (w.frequency > 0) WheelSpring(w, own, other, def.stiffness, def.damping);
        def.enableMotor = w.useMotor;
        // A mirrored car drives the other way round.
        def.motorSpeed = (Mirrored(ownT) ? -w.motorSpeed : w.motorSpeed) * mathf::Deg2Rad;
        def.maxMotorTorque = std::max(0.f, w.maxMotorTorque);
        def.collideConnected = false;
        if (w.maxForce > 0) BuildLink(j, def);
        def.userData.pointer = reinterpret_cast<uintptr_t>(&j);
        j.joint = world.CreateJoint(&def);
    } else {
        auto& h = static_cast<HingeJoint2D&>(c);
        // The connected body is body A, so that the joint angle is the own
        // body's turn relative to it.
        b2RevoluteJointDef def;
        def.bodyA = other;
        def.bodyB = own;
        Vec3 anchorWorld = ownT.TransformPoint(Vec3{h.anchor.x, h.anchor.y, 0});
        def.localAnchorB = LocalToBody(ownT, h.anchor);
        if (h.autoConfigureConnectedAnchor) {
            Vec3 local =
                connected ? connected->transform().InverseTransformPoint(anchorWorld) : anchorWorld;
            h.connectedAnchor = {local.x, local.y};
        }
        h.SetConnectedAnchorQuietly(h.connectedAnchor);
        def.localAnchorA = connected ? LocalToBody(connected->transform(), h.connectedAnchor)
                                     : ToB2(h.connectedAnchor);
        def.referenceAngle = AngleOf(ownT) - (connected ? AngleOf(connected->transform()) : 0.f);
        def.enableLimit = h.useLimits;
        float lo = h.lowerAngle * mathf::Deg2Rad, hi = h.upperAngle * mathf::Deg2Rad;
        // A mirrored limb turns the other way in the world: so do its limits,
        // or a mirrored figure's knees would bend forward.
        bool mirrored = Mirrored(ownT);
        if (mirrored) {
            float t = lo;
            lo = -hi;
            hi = -t;
        }
        def.lowerAngle = std::min(lo, hi);
        def.upperAngle = std::max(lo, hi);
        def.enableMotor = h.useMotor;
        def.motorSpeed = (mirrored ? -h.motorSpeed : h.motorSpeed) * mathf::Deg2Rad;
        def.maxMotorTorque = std::max(0.f, h.maxMotorTorque);
        def.collideConnected = false;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&j);
        j.joint = world.CreateJoint(&def);
    }
    j.builtA = own;
    j.builtB = other;
    own->SetAwake(true);
    other->SetAwake(true);
}

// After a step: for each wheel joint with swing damping on a body that is not
// dynamic, the velocity of every body hanging on the connected one, relative
// to that of the connected anchor's point, and every such body's spin (the
// anchor does not turn), lose their share of the step's damping. A body
// that swings about the anchor as a rigid whole swings slower as a whole.
void WorldState::DampSwings(float h) {
    for (JointRec* jp : joints) {
        JointRec& j = *jp;
        if (j.dead || !j.isWheel || !j.joint) continue;
        const auto& w = static_cast<const WheelJoint2D&>(*j.component);
        if (w.swingDamping <= 0 || !j.builtA || j.builtA->GetType() == b2_dynamicBody) continue;
        b2Body* held = j.builtB;
        if (!held || held->GetType() != b2_dynamicBody) continue;
        const b2Vec2 pivot = held->GetLinearVelocityFromWorldPoint(j.joint->GetAnchorA());
        const float keep = 1 / (1 + h * w.swingDamping);
        hung.assign(1, held);
        for (size_t k = 0; k < hung.size(); ++k) {
            b2Body* b = hung[k];
            b->SetLinearVelocity(pivot + keep * (b->GetLinearVelocity() - pivot));
            b->SetAngularVelocity(keep * b->GetAngularVelocity());
            for (b2JointEdge* e = b->GetJointList(); e; e = e->next) {
                b2Body* o = e->other;
                if (o->GetType() != b2_dynamicBody || o->GetUserData().pointer == 0) continue;
                if (std::find(hung.begin(), hung.end(), o) == hung.end()) hung.push_back(o);
            }
        }
    }
}

}  // namespace physics_detail

using physics_detail::StateOf;

using physics_detail::JointRec;

JointRec* Joint2D::rec() const {
    return world_ ? world_->Joint(rec_) : nullptr;
}

void Joint2D::SetRec(JointRec* r) {
    world_ = r ? r->state : nullptr;
    rec_ = r ? r->self : physics_detail::JointHandle{};
}

Joint2D::~Joint2D() {
    if (JointRec* r = rec()) r->state->RemoveJoint(*this);
}

void Joint2D::Awake() {
    if (auto* st = StateOf(*this)) st->AddJoint(*this);
}

void Joint2D::OnDestroy() {
    if (JointRec* r = rec()) r->state->RemoveJoint(*this);
}

void Joint2D::OnActiveChanged(bool) {
    dirty_ = true;
}

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
    if (connected_.get() == body && (body || connected_.id().IsNull())) return;
    connected_ = body;
    dirty_ = true;
}

void Joint2D::SetConnectedAnchor(Vec2 localToConnected) {
    if (!std::isfinite(localToConnected.x) || !std::isfinite(localToConnected.y)) return;
    if (connectedAnchor_ == localToConnected) return;
    connectedAnchor_ = localToConnected;
    dirty_ = true;
}

void Joint2D::SetEnabled(bool on) {
    if (enabled == on) return;
    enabled = on;
    dirty_ = true;
}

bool Joint2D::IsActive() const {
    JointRec* r = rec();
    return r && r->joint;
}

void Joint2D::Refresh() {
    dirty_ = true;
}

void WheelJoint2D::SetMotorSpeed(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) return;
    motorSpeed = degreesPerSecond;
    if (rec() && rec()->joint) {
        float sign = physics_detail::Mirrored(transform()) ? -1.f : 1.f;
        static_cast<b2WheelJoint*>(rec()->joint)
            ->SetMotorSpeed(sign * degreesPerSecond * mathf::Deg2Rad);
    }
}

void WheelJoint2D::SetUseMotor(bool on) {
    // A limited joint's carrier is built turning or not by this switch.
    if (maxForce > 0 && useMotor != on) dirty_ = true;
    useMotor = on;
    if (rec() && rec()->joint) static_cast<b2WheelJoint*>(rec()->joint)->EnableMotor(on);
}

void WheelJoint2D::Describe(Describer& d) {
    d.Field("anchor", anchor);
    d.Field("connectedAnchor", connectedAnchor_);
    d.Field("axis", axis);
    d.Field("frequency", frequency);
    d.Field("dampingRatio", dampingRatio);
    d.Field("useMotor", useMotor);
    d.Field("motorSpeed", motorSpeed);
    d.Field("maxMotorTorque", maxMotorTorque);
    d.Field("maxForce", maxForce);
    d.Field("swingDamping", swingDamping);
    d.Reference("connectedBody", connected_ ? &connected_->gameObject() : nullptr);
}

void HingeJoint2D::SetConnectedAnchor(Vec2 localToConnected) {
    Joint2D::SetConnectedAnchor(localToConnected);
    connectedAnchor = connectedAnchor_;
}

float HingeJoint2D::jointAngle() const {
    if (!rec() || !rec()->joint) return 0;
    return static_cast<b2RevoluteJoint*>(rec()->joint)->GetJointAngle() * mathf::Rad2Deg;
}

bool HingeJoint2D::JointLimits(float& lower, float& upper) const {
    if (!rec() || !rec()->joint) return false;
    auto* joint = static_cast<const b2RevoluteJoint*>(rec()->joint);
    if (!joint->IsLimitEnabled()) return false;
    lower = joint->GetLowerLimit() * mathf::Rad2Deg;
    upper = joint->GetUpperLimit() * mathf::Rad2Deg;
    return true;
}

void HingeJoint2D::Describe(Describer& d) {
    d.Field("anchor", anchor);
    d.Field("connectedAnchor", connectedAnchor);
    d.Field("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor);
    d.Field("useLimits", useLimits);
    d.Field("lowerAngle", lowerAngle);
    d.Field("upperAngle", upperAngle);
    d.Field("useMotor", useMotor);
    d.Field("motorSpeed", motorSpeed);
    d.Field("maxMotorTorque", maxMotorTorque);
    d.Reference("connectedBody", connected_ ? &connected_->gameObject() : nullptr);
}

}  // namespace fy
