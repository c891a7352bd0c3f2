// One physics step: what code changed since the last one (settings,
// transforms, moves, scales, joints) goes to the bodies, the world steps, the
// contacts collected meanwhile reach the behaviours, and the transforms follow
// the bodies.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_state.h"

namespace fy::physics_detail {
namespace {

// Moves longer than this in one step would be clipped by the solver's own
// per-step limits, so they are made as jumps instead.
constexpr float kMaxMoveTranslation = 0.9f * b2_maxTranslation;  // units per step
constexpr float kMaxMoveRotation = 0.9f * b2_maxRotation;        // radians per step
// A child collider is rebuilt when its map to the body drifts by more than
// this (scale or local placement changed), not by rounding as both move.
constexpr float kMapTolerance = 1e-4f;

bool IsDynamic(const b2Body* b) {
    return b->GetType() == b2_dynamicBody;
}

// Equal as stored, so that a scale that is not a number counts as unchanged
// (and its refused shape is not tried, and refused, again every step).
bool SameBits(Vec3 a, Vec3 b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

void WorldState::Stop(BodyRec& r, const char* why) {
    b2Body* b = r.body;
    if (b) {
        if (!Finite(b->GetPosition()) || !Finite(b->GetAngle()))
            b->SetTransform(ToB2(r.seenPos), r.seenRot * mathf::Deg2Rad);
        if (b->GetType() != b2_staticBody) {
            b->SetLinearVelocity(b2Vec2_zero);
            b->SetAngularVelocity(0);
        }
    }
    r.movePos = r.moveRot = false;
    r.biasPos = r.biasRot = false;
    LogLine(LogLevel::Warning) << r.object->name << ": rigid body stopped: " << why;
}

void WorldState::Teleport(BodyRec& r, Vec2 pos, float rot) {
    if (!Finite(pos) || !Finite(rot)) {
        // Put the transform back on the body rather than hand Box2D a
        // position it cannot use.
        Stop(r, "its transform was moved to a position or angle that is not finite");
        WritePose(r);
        return;
    }
    b2Body* b = r.body;
    bool posChanged = pos != r.seenPos, rotChanged = rot != r.seenRot;
    r.seenPos = pos;
    r.seenRot = rot;
    if (r.rb && r.type == Rigidbody2D::BodyType::Static && !r.movedStatic) {
        // A static body that code moves (the drag anchor) is simulated as a
        // kinematic one from now on, so that what it drags through a joint
        // sees it move instead of jump.
        r.movedStatic = true;
        b->SetType(b2_kinematicBody);
    }
    if (b->GetType() == b2_kinematicBody) {
        if (posChanged) {
            r.movePos = true;
            r.targetPos = pos;
        }
        if (rotChanged) {
            r.moveRot = true;
            r.targetRot = rot;
        }
        return;
    }
    b->SetTransform(ToB2(pos), rot * mathf::Deg2Rad);
    b->SetAwake(true);
}

// A move becomes a velocity for this one step, chosen so that the body lands
// on the target, and taken back out after the step (PostStep): nothing of it
// stays as momentum.
void WorldState::ApplyMoves(BodyRec& r, float h) {
    b2Body* b = r.body;
    bool dyn = IsDynamic(b);
    if (r.movePos) {
        r.movePos = false;
        b2Vec2 d = ToB2(r.targetPos) - b->GetPosition();
        if (d.Length() > kMaxMoveTranslation) {
            // Too far for one step's motion: jump, then hold still there
            // for the step.
            b->SetTransform(ToB2(r.targetPos), b->GetAngle());
            d.SetZero();
            r.fromPos = r.targetPos;
        }
        r.v0 = b->GetLinearVelocity();
        b2Vec2 v = (1.f / h) * d;
        if (dyn) {
            // Undo what damping and gravity will do to it in the step.
            v *= 1.f + h * b->GetLinearDamping();
            v -= (h * b->GetGravityScale()) * world.GetGravity();
        }
        r.vBias = v;
        r.biasPos = true;
        b->SetLinearVelocity(v);
    }
    if (r.moveRot) {
        r.moveRot = false;
        float target = r.targetRot * mathf::Deg2Rad;
        float d = target - b->GetAngle();
        if (std::fabs(d) > kMaxMoveRotation) {
            b->SetTransform(b->GetPosition(), target);
            d = 0;
            r.fromRot = r.targetRot;
        }
        r.w0 = b->GetAngularVelocity();
        float w = d / h;
        if (dyn) w *= 1.f + h * b->GetAngularDamping();
        r.wBias = w;
        r.biasRot = true;
        b->SetAngularVelocity(w);
    }
    b->SetAwake(true);
}

// A kinematic body that a joint is built on in this step is already where
// code put it: the way there was not a pull, and the joint must not hand
// that sweep on to its other body as a kick.
void WorldState::LandMove(BodyRec& r) {
    b2Body* b = r.body;
    if (!b || IsDynamic(b)) return;
    if (r.biasPos) {
        r.biasPos = false;
        b->SetTransform(ToB2(r.targetPos), b->GetAngle());
        b->SetLinearVelocity(r.v0);
    }
    if (r.biasRot) {
        r.biasRot = false;
        b->SetTransform(b->GetPosition(), r.targetRot * mathf::Deg2Rad);
        b->SetAngularVelocity(r.w0);
    }
}

void WorldState::SyncTransforms(bool landKinematic) {
    if (world.IsLocked()) return;
    for (auto& rp : bodies) {
        BodyRec& r = *rp;
        if (r.dead || !r.body) continue;
        Vec2 pos;
        float rot;
        ReadPose(r.object->transform(), pos, rot);
        if (pos == r.seenPos && rot == r.seenRot) continue;
        Teleport(r, pos, rot);
        if (!landKinematic || (!r.movePos && !r.moveRot)) continue;
        // Put there now instead of swept there by the next step.
        b2Body* b = r.body;
        b->SetTransform(r.movePos ? ToB2(r.targetPos) : b->GetPosition(),
                        r.moveRot ? r.targetRot * mathf::Deg2Rad : b->GetAngle());
        r.movePos = r.moveRot = false;
    }
}

bool WorldState::ShapeOutdated(const ShapeRec& s) const {
    if (s.collider->enabled != s.enabledBuilt) return true;
    const Transform& t = s.collider->gameObject().transform();
    // Moved elsewhere in the hierarchy: it may belong to another body now.
    if (t.Parent() != s.builtParent) return true;
    // A shape refused at its scale is tried again when the scale changes.
    if (s.refused) return !SameBits(t.LossyScale(), s.builtScale);
    if (!s.fixture || s.holder.IsNull()) return false;
    if (s.onBodyObject) return !SameBits(t.LossyScale(), s.builtScale);
    Affine m = ColliderToBody(t, Body(s.holder)->object->transform());
    const float now[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    for (int k = 0; k < 6; ++k)
        if (std::fabs(now[k] - s.builtMap[k]) > kMapTolerance) return true;
    return false;
}

void WorldState::PreStep(float dt) {
    CompactRecords();
    Flush();
    rebuild.clear();
    bool reorder = false;
    for (auto& rp : bodies) {
        BodyRec& r = *rp;
        // The flush above may have let a record go (a static collider's own
        // body, when a rigid body joined its object): it has no object now.
        if (r.dead) continue;
        // Code may have moved the object elsewhere in the hierarchy; poses
        // are written parents first, so keep the order by depth.
        int depth = 0;
        for (const Transform* t = r.object->transform().Parent(); t; t = t->Parent()) ++depth;
        if (depth != r.depth) {
            r.depth = depth;
            reorder = true;
            // A static collider moved in the hierarchy may now sit beneath a
            // body that should carry it.
            if (r.staticOwner && r.staticOwner->rec()) rebuild.push_back(r.staticOwner->rec());
        }
        if (!r.body) continue;
        if (r.rb) SyncSettings(r);
        Vec2 pos;
        float rot;
        ReadPose(r.object->transform(), pos, rot);
        if (pos != r.seenPos || rot != r.seenRot) Teleport(r, pos, rot);
        // Drawn from where the object stands now, which is where code put
        // it when it did: a teleport is not swept across.
        r.fromPos = r.seenPos;
        r.fromRot = r.seenRot;
        if (r.movePos || r.moveRot) ApplyMoves(r, dt);
    }
    for (ShapeRec* s : shapes)
        if (!s->pending && ShapeOutdated(*s)) rebuild.push_back(s);
    if (reorder)
        std::stable_sort(bodies.begin(), bodies.end(),
                         [](const BodyRec* a, const BodyRec* b) { return a->depth < b->depth; });
    for (ShapeRec* s : rebuild) BuildShape(*s);
    SyncJoints();
}

void WorldState::PostStep(float h) {
    for (auto& rp : bodies) {
        BodyRec& r = *rp;
        b2Body* b = r.body;
        if (!b) continue;
        if (r.biasPos) {
            r.biasPos = false;
            float k = IsDynamic(b) ? 1.f / (1.f + h * b->GetLinearDamping()) : 1.f;
            b->SetLinearVelocity(b->GetLinearVelocity() + k * (r.v0 - r.vBias));
        }
        if (r.biasRot) {
            // The spin the body had before the move, as damping would have
            // left it. Whatever joints and contacts did to the spin while
            // they resisted the move is a reaction to the move itself: kept,
            // it would pile up over a run of moves (a ragdoll held upright
            // every step) and be let loose as a whip once the moves stop.
            r.biasRot = false;
            float k = IsDynamic(b) ? 1.f / (1.f + h * b->GetAngularDamping()) : 1.f;
            b->SetAngularVelocity(k * r.w0);
        }
        if (!b->IsAwake()) continue;
        if (!Finite(b->GetPosition()) || !Finite(b->GetAngle()) ||
            !Finite(b->GetLinearVelocity()) || !Finite(b->GetAngularVelocity()))
            Stop(r, "the step left its position or velocity not finite");
    }
}

void WorldState::WritePose(BodyRec& r) {
    b2Body* b = r.body;
    Transform& t = r.object->transform();
    const b2Vec2& p = b->GetPosition();
    float angle = b->GetAngle();
    float rot = angle * mathf::Rad2Deg;
    r.writtenPos = p;
    r.writtenAngle = angle;
    if (!t.Parent()) {
        Vec3 lp = t.LocalPosition();
        t.SetLocalPosition({p.x, p.y, lp.z});
        t.SetLocalRotation(rot);
        r.seenPos = {p.x, p.y};
        r.seenRot = rot;
        return;
    }
    // One parent matrix serves both the write and the read back; the read
    // back is the same arithmetic Transform::Position does, so the next
    // step's check sees exactly this value.
    Affine parent = t.Parent()->WorldMatrix();
    Vec3 local = parent.Inverse().Apply(Vec3{p.x, p.y, 0});
    local.z = t.LocalPosition().z;
    t.SetLocalPosition(local);
    t.SetRotation(rot);
    r.seenPos = parent.Apply(local).xy();
    r.seenRot = t.Rotation();
}

void WorldState::WriteBack() {
    bool codeRan = callbacksRan;
    callbacksRan = false;
    if (codeRan) {
        // Which objects a contact callback moved, all read before any pose
        // is written: writing a body's pose moves the objects beneath it,
        // which is not a move by code.
        for (auto& rp : bodies) {
            BodyRec& r = *rp;
            r.movedByCode = false;
            if (!r.body || r.body->GetType() == b2_staticBody) continue;
            Vec2 pos;
            float rot;
            ReadPose(r.object->transform(), pos, rot);
            if (pos != r.seenPos || rot != r.seenRot) {
                r.movedByCode = true;
                r.codePos = pos;
                r.codeRot = rot;
            }
        }
    }
    for (size_t k = 0; k < bodies.size(); ++k) {
        BodyRec& r = *bodies[k];
        b2Body* b = r.body;
        if (!b || b->GetType() == b2_staticBody) continue;
        if (codeRan && r.movedByCode) {
            // A contact callback moved the object: its move wins over the
            // step's result.
            r.movedByCode = false;
            Teleport(r, r.codePos, r.codeRot);
            r.fromPos = r.seenPos;
            r.fromRot = r.seenRot;
            continue;
        }
        const b2Vec2& p = b->GetPosition();
        if (p.x == r.writtenPos.x && p.y == r.writtenPos.y && b->GetAngle() == r.writtenAngle) {
            // An unmoved body is skipped, unless a body above it was just
            // written: its object moved along, and goes back over its body.
            if (!r.object->transform().Parent()) continue;
            Vec2 pos;
            float rot;
            ReadPose(r.object->transform(), pos, rot);
            if (pos == r.seenPos && rot == r.seenRot) continue;
        }
        WritePose(r);
    }
}

void WorldState::RecordDrawPoses() {
    // Static colliders' own bodies never move and are never drawn off
    // their transforms: only bodies of a Rigidbody2D are recorded.
    for (const BodyRec* rp : bodies) {
        const BodyRec& r = *rp;
        if (r.rb && r.body)
            drawPoses.Stepped(*r.object, r.fromPos, r.fromRot, r.seenPos, r.seenRot);
    }
}

void WorldState::SayGoodbye(b2Joint* joint) {
    auto* j = reinterpret_cast<JointRec*>(joint->GetUserData().pointer);
    if (!j) return;
    if (j->joint == joint) j->joint = nullptr;
    if (j->link == joint) j->link = nullptr;
    j->builtA = j->builtB = nullptr;
}

void WorldState::SayGoodbye(b2Fixture* fixture) {
    auto* s = reinterpret_cast<ShapeRec*>(fixture->GetUserData().pointer);
    if (s && s->fixture == fixture) s->fixture = nullptr;
}

void WorldState::Refilter(ShapeRec& s) {
    if (s.fixture) s.fixture->Refilter();
}

void WorldState::RefilterAll() {
    for (ShapeRec* s : shapes)
        if (!s->dead) Refilter(*s);
}

}  // namespace fy::physics_detail
