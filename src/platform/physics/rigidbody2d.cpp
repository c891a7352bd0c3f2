// The rigid body component's operations. Each reaches its Box2D body through
// the world's record (making the body first when it still waits); without a
// physics world the values are kept on the component.
#include "platform/physics/rigidbody2d.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/world_state.h"

namespace fy {

using physics_detail::BodyRec;
using physics_detail::Finite;
using physics_detail::FromB2;
using physics_detail::StateOf;
using physics_detail::ToB2;

namespace {

// Takes null, so the result of Live() can be passed straight in. A record that is not null must
// already have its Box2D body.
bool IsDynamic(const BodyRec* r) {
    return r && r->body->GetType() == b2_dynamicBody;
}

}  // namespace

// The record is looked up by handle each time rather than kept as a pointer, so a record freed by
// compaction reads as null here.
BodyRec* Rigidbody2D::rec() const {
    return world_ ? world_->Body(rec_) : nullptr;
}

// World and handle change together, since the handle means something only in that world's pool.
// Null clears both.
void Rigidbody2D::SetRec(BodyRec* r) {
    world_ = r ? r->state : nullptr;
    rec_ = r ? r->self : physics_detail::BodyHandle{};
}

// Covers a component that goes while its record can still be found; with no record there is
// nothing to take out of the world.
Rigidbody2D::~Rigidbody2D() {
    if (BodyRec* r = rec()) r->state->RemoveBody(*this);
}

void Rigidbody2D::Awake() {
    if (auto* st = StateOf(*this)) st->AddBody(*this);
}

void Rigidbody2D::OnDestroy() {
    if (BodyRec* r = rec()) r->state->RemoveBody(*this);
}

// Box2D does not allow a body to be enabled or disabled while the world is stepping, hence the
// lock check. Live() makes a waiting body first, so there is something to switch.
void Rigidbody2D::OnActiveChanged(bool active) {
    if (BodyRec* r = Live(); r && !r->state->world.IsLocked()) r->body->SetEnabled(active);
}

// The look without side effects on waiting bodies: unlike Live() it never flushes, so null also
// means "not made yet". Settings are still brought up to date, outside a step only.
BodyRec* Rigidbody2D::Made() const {
    BodyRec* r = rec();
    if (!r || !r->body) return nullptr;
    if (!r->state->world.IsLocked()) r->state->SyncSettings(*r);
    return r;
}

// Nearly every operation starts here. Although const, it can build everything that waits in the
// world, and it pushes changed settings to the body. Callers must handle null and fall back on the
// kept values or the transform.
BodyRec* Rigidbody2D::Live() const {
    BodyRec* r = rec();
    if (!r) return nullptr;
    if (!r->body) {
        r->state->Flush();
        // The flush can let records go, so the pointer from before it is not used again; the
        // handle is resolved anew.
        r = rec();
    }
    if (!r || !r->body) return nullptr;
    if (!r->state->world.IsLocked()) r->state->SyncSettings(*r);
    return r;
}

// Refuses a value that is not finite: the body stops and one warning line
// says why. Without a body the kept velocities are zeroed the same way.
#define FY_REFUSE_IF(bad, why)                                                           \
    do {                                                                                 \
        if (bad) {                                                                       \
            if (BodyRec* rr = Live()) {                                                  \
                rr->state->Stop(*rr, why);                                               \
            } else {                                                                     \
                velocity_ = {};                                                          \
                angularVelocity_ = 0;                                                    \
                LogLine(LogLevel::Warning) << name() << ": rigid body stopped: " << why; \
            }                                                                            \
            return;                                                                      \
        }                                                                                \
    } while (0)

Vec2 Rigidbody2D::velocity() const {
    BodyRec* r = Live();
    if (!r) return velocity_;
    // `type` is the component's type, not Box2D's. A static body that code moves is simulated as
    // kinematic and carries a velocity during the move, yet it still reads as zero here.
    if (r->type == BodyType::Static) return {};
    return FromB2(r->body->GetLinearVelocity());
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    // The macro returns from this function, so nothing below sees a value that is not finite.
    FY_REFUSE_IF(!Finite(v), "its velocity was set to a value that is not finite");
    BodyRec* r = Live();
    if (!r) {
        velocity_ = v;
        return;
    }
    if (r->type == BodyType::Static) return;
    r->body->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
    BodyRec* r = Live();
    if (!r) return angularVelocity_;
    if (r->type == BodyType::Static) return 0;
    // Box2D works in radians and this component in degrees: a body turning at pi radians per
    // second reads as 180.
    return r->body->GetAngularVelocity() * mathf::Rad2Deg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    FY_REFUSE_IF(!Finite(degreesPerSecond),
                 "its angular velocity was set to a value that is not finite");
    BodyRec* r = Live();
    if (!r) {
        angularVelocity_ = degreesPerSecond;
        return;
    }
    if (r->type == BodyType::Static) return;
    r->body->SetAngularVelocity(degreesPerSecond * mathf::Deg2Rad);
}

Vec2 Rigidbody2D::position() const {
    if (BodyRec* r = Live()) return FromB2(r->body->GetPosition());
    return transform().Position().xy();
}

float Rigidbody2D::rotation() const {
    if (BodyRec* r = Live()) return r->body->GetAngle() * mathf::Rad2Deg;
    return transform().Rotation();
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
    if (BodyRec* r = Live()) return FromB2(r->body->GetWorldCenter());
    return transform().Position().xy();
}

float Rigidbody2D::Mass() const {
    if (BodyRec* r = Live()) return r->body->GetMass();
    // A mass of zero or less asks for one worked out from the colliders, which takes a body; until
    // then the answer is 0.
    return mass > 0 ? mass : 0;
}

void Rigidbody2D::SetMass(float kg) {
    // A bad mass is ignored and the old one stays, without the stop and warning that a bad
    // velocity gets.
    if (!Finite(kg)) return;
    mass = kg;
    // Called for its side effect: it syncs the changed field to the body now. While the world is
    // stepping the field just waits for a later sync. The other setting setters rely on the same
    // call.
    Live();
}

Vec2 Rigidbody2D::GetPointVelocity(Vec2 worldPoint) const {
    if (BodyRec* r = Live())
        return FromB2(r->body->GetLinearVelocityFromWorldPoint(ToB2(worldPoint)));
    // Without a body the kept spin is not counted, so each point gets the same velocity.
    return velocity_;
}

void Rigidbody2D::AddImpulse(Vec2 impulse) {
    FY_REFUSE_IF(!Finite(impulse), "an impulse that is not finite was applied to it");
    BodyRec* r = Live();
    if (!r) {
        // The kept velocity changes by impulse over mass: (6, 0) on 2 kg adds (3, 0). An unset
        // mass counts as 1 kg to avoid dividing by zero.
        velocity_ += impulse * (1.f / (mass > 0 ? mass : 1.f));
        return;
    }
    if (!IsDynamic(r)) return;
    b2Body* b = r->body;
    // The resulting velocity is worked out beforehand, since a finite impulse on a light body can
    // still overflow. Box2D gets the impulse only if the sum is finite.
    b2Vec2 v = b->GetLinearVelocity() + (1.f / b->GetMass()) * ToB2(impulse);
    FY_REFUSE_IF(!Finite(v), "an impulse would make its velocity not finite");
    b->ApplyLinearImpulseToCenter(ToB2(impulse), true);
}

void Rigidbody2D::AddImpulseAtPosition(Vec2 impulse, Vec2 worldPoint) {
    FY_REFUSE_IF(!Finite(impulse) || !Finite(worldPoint),
                 "an impulse that is not finite was applied to it");
    BodyRec* r = Live();
    if (!r) {
        // With no body there is no centre of mass to measure a lever from, so only the linear part
        // is kept.
        AddImpulse(impulse);
        return;
    }
    if (!IsDynamic(r)) return;
    b2Body* b = r->body;
    b2Vec2 v = b->GetLinearVelocity() + (1.f / b->GetMass()) * ToB2(impulse);
    // Box2D gives inertia about the body's origin, while spin changes about the centre of mass, so
    // mass times squared offset is taken off. With inertia 5, mass 2 and a centre 1 unit from the
    // origin, 5 - 2 = 3 is left and `invI` is 1/3. A locked rotation gives 0: no spin is added.
    float invI = b->GetInertia() > 0 && !b->IsFixedRotation()
                     ? 1.f / (b->GetInertia() -
                              b->GetMass() * b2Dot(b->GetLocalCenter(), b->GetLocalCenter()))
                     : 0.f;
    // Continuing that example, an impulse of (0, 3) applied 2 units to the right of the centre has
    // a cross product of 6 and adds 2 radians per second.
    float w = b->GetAngularVelocity() +
              invI * b2Cross(ToB2(worldPoint) - b->GetWorldCenter(), ToB2(impulse));
    FY_REFUSE_IF(!Finite(v) || !Finite(w), "an impulse would make its velocity not finite");
    b->ApplyLinearImpulse(ToB2(impulse), ToB2(worldPoint), true);
}

void Rigidbody2D::AddForce(Vec2 force) {
    FY_REFUSE_IF(!Finite(force), "a force that is not finite was applied to it");
    // A force acts only through a step, so without a dynamic body it is dropped rather than kept
    // like an impulse. The `true` wakes a sleeping body, which would otherwise not respond.
    if (BodyRec* r = Live(); IsDynamic(r)) r->body->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint) {
    FY_REFUSE_IF(!Finite(force) || !Finite(worldPoint),
                 "a force that is not finite was applied to it");
    if (BodyRec* r = Live(); IsDynamic(r)) r->body->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque) {
    FY_REFUSE_IF(!Finite(torque), "a torque that is not finite was applied to it");
    if (BodyRec* r = Live(); IsDynamic(r)) r->body->ApplyTorque(torque, true);
}

void Rigidbody2D::SetFreezeRotation(bool frozen) {
    freezeRotation = frozen;
    Live();
}

void Rigidbody2D::MoveRotation(float degrees) {
    FY_REFUSE_IF(!Finite(degrees), "it was asked to turn to an angle that is not finite");
    BodyRec* r = Live();
    if (!r) {
        transform().SetRotation(degrees);
        return;
    }
    // Only the request is stored. ApplyMoves turns it into a velocity for one step, or a jump when
    // the turn is too large, and PostStep takes that velocity out again.
    r->moveRot = true;
    r->targetRot = degrees;
}

void Rigidbody2D::MovePosition(Vec2 worldPosition) {
    FY_REFUSE_IF(!Finite(worldPosition), "it was asked to move to a position that is not finite");
    BodyRec* r = Live();
    if (!r) {
        Vec3 p = transform().Position();
        // The move is flat, so the object's own z is carried over.
        transform().SetPosition({worldPosition.x, worldPosition.y, p.z});
        return;
    }
    r->movePos = true;
    r->targetPos = worldPosition;
}

#undef FY_REFUSE_IF

void Rigidbody2D::SetBodyType(BodyType type) {
    bodyType = type;
    Live();
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!Finite(scale)) return;
    gravityScale = scale;
    Live();
}

void Rigidbody2D::SetContinuous(bool on) {
    continuous = on;
    Live();
}

bool Rigidbody2D::IsAwake() const {
    BodyRec* r = Live();
    // No body counts as not awake.
    return r && r->body->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (BodyRec* r = Live()) r->body->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    if (BodyRec* r = Live()) r->body->SetAwake(false);
}

namespace {

// The body frame when no body exists: the transform's position and rotation.
struct Frame {
    Vec2 p;
    float c, s;
};

// Scale is left out, to match a Box2D body's frame, which has only a position and an angle.
Frame FrameOf(const Transform& t) {
    float a = t.Rotation() * mathf::Deg2Rad;
    return {t.Position().xy(), std::cos(a), std::sin(a)};
}

}  // namespace

Vec2 Rigidbody2D::GetPoint(Vec2 world) const {
    if (BodyRec* r = Live()) return FromB2(r->body->GetLocalPoint(ToB2(world)));
    Frame f = FrameOf(transform());
    Vec2 d = world - f.p;
    // Rotates by the negative angle, from world to body. For an object at (1, 0) turned 90
    // degrees, world point (1, 2) gives an offset of (0, 2) and the local point (2, 0).
    return {f.c * d.x + f.s * d.y, -f.s * d.x + f.c * d.y};
}

Vec2 Rigidbody2D::GetRelativePoint(Vec2 local) const {
    if (BodyRec* r = Live()) return FromB2(r->body->GetWorldPoint(ToB2(local)));
    Frame f = FrameOf(transform());
    // The inverse of GetPoint: with the same frame, local (2, 0) turns into (0, 2), and adding the
    // position gives back (1, 2).
    return f.p + Vec2{f.c * local.x - f.s * local.y, f.s * local.x + f.c * local.y};
}

// For directions: the same rotation as GetPoint, but the position is not subtracted, so moving the
// object does not change the result.
Vec2 Rigidbody2D::GetVector(Vec2 world) const {
    if (BodyRec* r = Live()) return FromB2(r->body->GetLocalVector(ToB2(world)));
    Frame f = FrameOf(transform());
    return {f.c * world.x + f.s * world.y, -f.s * world.x + f.c * world.y};
}

Vec2 Rigidbody2D::GetRelativeVector(Vec2 local) const {
    if (BodyRec* r = Live()) return FromB2(r->body->GetWorldVector(ToB2(local)));
    Frame f = FrameOf(transform());
    // Local (2, 0) on an object turned 90 degrees gives (0, 2), wherever the object stands.
    return {f.c * local.x - f.s * local.y, f.s * local.x + f.c * local.y};
}

void Rigidbody2D::Describe(Describer& d) {
    d.Field("bodyType", bodyType);
    // Read as things stand: describing a body (the dump, the inspector)
    // never makes one that waits for the next step, or a dump would change
    // the world it shows. Only a value the describer changed is set.
    BodyRec* r = Made();
    const bool still = r && r->type == BodyType::Static;
    // Repeats the rules of velocity() on the record from Made(), because calling velocity() itself
    // would go through Live() and build the body.
    const Vec2 v0 = !r ? velocity_ : still ? Vec2{} : FromB2(r->body->GetLinearVelocity());
    Vec2 v = v0;
    d.Field("velocity", v);
    // An unconditional set would reach Live() and make the waiting body.
    if (v != v0) SetVelocity(v);
    const float w0 = !r ? angularVelocity_ : still ? 0.f : r->body->GetAngularVelocity() * mathf::Rad2Deg;
    float w = w0;
    d.Field("angularVelocity", w);
    if (w != w0) SetAngularVelocity(w);
    // The mass shown is the body's actual one, which may differ from the field. If the field is 0
    // and the colliders give 3 kg, 3 is shown; writing it back unchanged would fix the mass at 3
    // and end its link to the colliders.
    const float m0 = r ? r->body->GetMass() : mass > 0 ? mass : 0;
    float m = m0;
    d.Field("mass", m);
    if (m != m0) SetMass(m);
    // These fields are edited in place, with no setter; the next settings sync carries a change to
    // the body.
    d.Field("gravityScale", gravityScale);
    d.Field("drag", drag);
    d.Field("angularDrag", angularDrag);
    d.Field("continuous", continuous);
    d.Field("freezeRotation", freezeRotation);
}

}  // namespace fy
