// The physics subsystem and its per-scene world: the layer matrix, the
// registration of components as they wake and go, and the making of bodies.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/world_state.h"

namespace fy {
namespace physics_detail {
namespace {

// Keeps one Box2D world per scene in step with that scene's physics components. A registered
// component gets a record; bodies and colliders then wait in pending queues until Flush makes the
// Box2D bodies first and the shapes after them, with the world unlocked. Removal only marks a
// record dead, and CompactRecords frees it later. PhysicsWorld owns the scene's WorldState and the
// layer matrix, and FixedStep runs the order a step depends on: sync, sweep choice, Box2D step,
// contact callbacks, write-back. Records and components point at each other, so both links must be
// cut together.
int DepthOf(const GameObject& g) {
    int d = 0;
    for (const Transform* t = g.transform().Parent(); t; t = t->Parent()) ++d;
    return d;
}

// Box2D does not move static bodies in a step, so a static body flagged as moved gets the
// kinematic type instead. Both calls in this file pass false, since a body starts out, or changes
// type, as unmoved.
b2BodyType ToB2(Rigidbody2D::BodyType t, bool movedStatic) {
    switch (t) {
        case Rigidbody2D::BodyType::Dynamic:
            return b2_dynamicBody;
        case Rigidbody2D::BodyType::Kinematic:
            return b2_kinematicBody;
        case Rigidbody2D::BodyType::Static:
            return movedStatic ? b2_kinematicBody : b2_staticBody;
    }
    return b2_dynamicBody;
}

template <class T>
void EraseValue(std::vector<T>& v, const T& x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

}  // namespace

void ReadPose(const Transform& t, Vec2& pos, float& rot) {
    FlatPose(t, pos, rot);
}

// The body's frame is built from position and rotation alone, because Box2D bodies have no scale;
// the scale therefore stays in the result and ends up in the shape. With the body at (2,0),
// unrotated and scaled by 2, a child collider at local (1,0) stands at world (4,0) and comes out
// at (2,0) with scale 2.
Affine ColliderToBody(const Transform& collider, const Transform& bodyObject) {
    Vec2 pos;
    float rot;
    ReadPose(bodyObject, pos, rot);
    float a = rot * mathf::Deg2Rad;
    float c = std::cos(a), s = std::sin(a);
    Affine frame;
    frame.a = c;
    frame.b = s;
    frame.c = -s;
    frame.d = c;
    frame.tx = pos.x;
    frame.ty = pos.y;
    return frame.Inverse() * collider.WorldMatrix();
}

// Null when the engine has no physics subsystem or is between scenes, so callers must check.
WorldState* StateOf(const Component& c) {
    PhysicsWorld* pw = c.engine().Get<PhysicsWorld>();
    return pw ? pw->state() : nullptr;
}

WorldState* CurrentState() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    PhysicsWorld* pw = e->Get<PhysicsWorld>();
    return pw ? pw->state() : nullptr;
}

WorldState::WorldState(PhysicsWorld& o, Scene& s, const uint32_t* matrix)
    : ContactBook(matrix, *this),
      owner(o),
      scene(s),
      drawPoses(s.engine().drawPoses()),
      world(ToB2(o.project().gravity)) {
    world.SetContactListener(this);
    world.SetContactFilter(this);
    world.SetDestructionListener(this);
    b2BodyDef def;
    def.type = b2_staticBody;
    ground = world.CreateBody(&def);
}

WorldState::~WorldState() {
    // Components outlive the world at a scene switch; they must not reach
    // back into it.
    for (auto& b : bodies)
        if (b->rb) b->rb->SetRec(nullptr);
    for (ShapeRec* s : shapes)
        if (s->collider) s->collider->SetRec(nullptr);
    for (JointRec* j : joints)
        if (j->component) j->component->SetRec(nullptr);
    world.SetContactListener(nullptr);
    world.SetDestructionListener(nullptr);
}

// ---------------------------------------------------------------------------
// Registration

void WorldState::AddBody(Rigidbody2D& rb) {
    if (rb.rec()) return;
    auto rec = std::make_unique<BodyRec>();
    rec->state = this;
    rec->rb = &rb;
    rec->object = &rb.gameObject();
    rec->depth = DepthOf(*rec->object);
    drawPoses.AddBody(*rec->object);
    rb.SetRec(&NewBody(std::move(rec)));
    pendingBodies.push_back(&rb);
    hasPending = true;
}

void WorldState::RemoveBody(Rigidbody2D& rb) {
    BodyRec* r = rb.rec();
    if (!r) return;
    // The queue holds bare component pointers, so a departing one must leave it before the next
    // Flush reads it.
    EraseValue(pendingBodies, &rb);
    DestroyBody(*r);
}

void WorldState::DestroyBody(BodyRec& r) {
    for (ShapeHandle h : r.shapes) {
        ShapeRec* s = Shape(h);
        if (!s) continue;
        // The colliders live on (a body went, its children stay): they find
        // a new home at the next flush.
        s->holder = {};
        if (s->own == r.self) s->own = {};
        if (!s->pending) {
            s->pending = true;
            pendingShapes.push_back(s);
            hasPending = true;
        }
    }
    r.shapes.clear();
    if (r.body) {
        b2Body* b = r.body;
        r.body = nullptr;
        world.DestroyBody(b);  // ends its contacts, drops its joints and fixtures
    }
    if (r.rb) {
        r.rb->SetRec(nullptr);
        drawPoses.RemoveBody(*r.object);
    }
    r.rb = nullptr;
    r.staticOwner = nullptr;
    r.object = nullptr;
    r.movePos = r.moveRot = false;
    r.dead = true;
    ++deadRecords;
}

void WorldState::AddShape(Collider2D& c) {
    if (c.rec()) return;
    auto rec = std::make_unique<ShapeRec>();
    rec->state = this;
    rec->collider = &c;
    rec->layer = c.gameObject().Layer();
    ShapeRec* s = &NewShape(std::move(rec));
    c.SetRec(s);
    pendingShapes.push_back(s);
    hasPending = true;
}

void WorldState::RemoveShape(Collider2D& c) {
    ShapeRec* s = c.rec();
    if (!s) return;
    DropFixture(*s);
    if (BodyRec* own = Body(s->own)) {
        s->own = {};
        DestroyBody(*own);
    }
    c.SetRec(nullptr);
    s->collider = nullptr;
    s->pending = false;
    s->dead = true;
    ++deadRecords;
}

void WorldState::AddJoint(Joint2D& j) {
    if (j.rec()) return;
    auto rec = std::make_unique<JointRec>();
    rec->state = this;
    rec->component = &j;
    rec->isWheel = dynamic_cast<WheelJoint2D*>(&j) != nullptr;
    j.SetRec(&NewJoint(std::move(rec)));
}

void WorldState::RemoveJoint(Joint2D& j) {
    JointRec* r = j.rec();
    if (!r) return;
    DropJoint(*r);
    j.SetRec(nullptr);
    r->component = nullptr;
    r->ownRb = nullptr;
    r->dead = true;
    ++deadRecords;
}

// ---------------------------------------------------------------------------
// Making bodies

void WorldState::Flush() {
    // Box2D cannot create bodies while it is stepping. The queues and the flag are left as they
    // are, so a later call does the work.
    if (!hasPending || world.IsLocked()) return;
    // Lowered before the work starts, so that whatever is queued during it can raise the flag
    // again. The queues are swapped out for the same reason: the loops never walk a vector that is
    // growing.
    hasPending = false;
    std::vector<Rigidbody2D*> pb;
    pb.swap(pendingBodies);
    // Bodies come before shapes, so a collider finds the body it belongs to already made.
    for (Rigidbody2D* rb : pb)
        if (BodyRec* r = rb->rec(); r && !r->body) MakeBody(*r);
    // A shape whose body has not woken yet queues itself again for the
    // next flush.
    std::vector<ShapeRec*> ps;
    ps.swap(pendingShapes);
    for (ShapeRec* s : ps)
        if (!s->dead && s->pending) BuildShape(*s);
}

bool WorldState::Reseat() {
    if (world.IsLocked()) return false;
    Flush();
    if (world.GetContactCount() > 0) return false;
    // Every body's shapes out of the broad phase (no contact ends: there is
    // none), a broad phase with no history, and the shapes back in the
    // records' order: the tree, its node numbers and the pairs it will
    // report then depend on the bodies alone.
    std::vector<b2Body*> order;
    if (ground) order.push_back(ground);
    for (BodyRec* r : bodies)
        if (!r->dead && r->body && r->body != ground) order.push_back(r->body);
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        if (std::find(order.begin(), order.end(), b) == order.end()) order.push_back(b);
    std::vector<b2Body*> enabled;
    for (b2Body* b : order)
        if (b->IsEnabled()) {
            enabled.push_back(b);
            b->SetEnabled(false);
        }
    auto& phase = const_cast<b2BroadPhase&>(world.GetContactManager().m_broadPhase);
    phase.~b2BroadPhase();
    new (&phase) b2BroadPhase();
    for (b2Body* b : enabled) b->SetEnabled(true);
    return true;
}

void WorldState::MakeBody(BodyRec& r) {
    GameObject& g = *r.object;
    Vec2 pos;
    float rot;
    ReadPose(g.transform(), pos, rot);
    if (!Finite(pos) || !Finite(rot)) {
        LogLine(LogLevel::Warning)
            << g.name << ": body placed at the origin: its transform is not finite";
        pos = {};
        rot = 0;
    }
    b2BodyDef def;
    def.position = ToB2(pos);
    def.angle = rot * mathf::Deg2Rad;
    // The way back from a Box2D body to its record; the record must stay at one address for as
    // long as the body lives.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&r);
    if (r.rb) {
        Rigidbody2D& rb = *r.rb;
        r.type = rb.bodyType;
        def.type = ToB2(rb.bodyType, false);
        if (rb.bodyType != Rigidbody2D::BodyType::Static) {
            def.linearVelocity = ToB2(rb.velocity_);
            def.angularVelocity = rb.angularVelocity_ * mathf::Deg2Rad;
        }
        // Each setting is copied to the record as it is applied. SyncSettings later compares
        // against these copies to find what code has changed.
        def.gravityScale = r.gravityScale = rb.gravityScale;
        def.linearDamping = r.drag = rb.drag;
        def.angularDamping = r.angularDrag = rb.angularDrag;
        def.bullet = r.continuous = rb.continuous;
        def.fixedRotation = r.frozen = rb.freezeRotation;
        r.mass = rb.mass;
    } else {
        def.type = b2_staticBody;
        r.type = Rigidbody2D::BodyType::Static;
    }
    r.body = world.CreateBody(&def);
    // The starting pose is kept in both forms: degrees as the transform has it, radians as the
    // body has it. A rotation of 90 is stored as 90 and as about 1.571.
    r.seenPos = pos;
    r.seenRot = rot;
    r.writtenPos = def.position;
    r.writtenAngle = def.angle;
    // A disabled body exists but takes no part in the simulation or in queries.
    if (!g.ActiveInHierarchy()) r.body->SetEnabled(false);
    if (r.rb) {
        ApplyMass(r);
        AdoptColliders(r);
    }
}

// Colliders beneath a new body that already sit elsewhere (on a static body
// of their own, or on a body further up) move onto it.
void WorldState::AdoptColliders(BodyRec& r) {
    for (Collider2D* c : r.object->GetComponentsInChildren<Collider2D>()) {
        ShapeRec* s = c->rec();
        if (!s || !s->fixture || s->holder == r.self) continue;
        if (c->gameObject().GetComponentInParent<Rigidbody2D>() != r.rb) continue;
        BuildShape(*s);
    }
}

namespace {
constexpr float kMaxBodyMass = 1e7f;  // kg
}  // namespace

void WorldState::ApplyMass(BodyRec& r) {
    MeasureShapes(r);
    if (!r.body || !r.rb || r.body->GetType() != b2_dynamicBody) return;
    float want = r.rb->mass;
    r.mass = want;
    r.body->ResetMassData();
    b2MassData md;
    r.body->GetMassData(&md);
    if (!(want > 0) || !Finite(want)) {
        // A body with no mass from its shapes (none yet, or only triggers)
        // still falls and can be pushed: it weighs 1 kg.
        if (md.mass > 0) return;
        want = 1;
    }
    // No body weighs more than this: past it, its turning inertia about
    // its origin is lost in a float's rounding.
    want = std::min(want, kMaxBodyMass);
    float c2 = b2Dot(md.center, md.center);
    float centreI = md.I - md.mass * c2;
    if (r.body->GetFixtureList() == nullptr || md.mass <= 0) {
        centreI = want / 6.f;  // a unit square of that mass
    } else {
        centreI *= want / md.mass;
    }
    md.mass = want;
    md.I = centreI + want * c2;
    // Box2D takes the inertia about the centre back out of it and stops on
    // one that is not positive: shapes far from the body's origin (or of a
    // size no float holds well) can round it away. Such a body turns as a
    // unit square about its origin instead.
    if (!(md.I - md.mass * b2Dot(md.center, md.center) > 0) || !Finite(md.I)) {
        md.center.SetZero();
        md.I = want / 6.f;
    }
    r.body->SetMassData(&md);
}

// The component's settings are plain fields, so changes are found by comparing them with the
// record's copies. Both r.rb and r.body must exist.
void WorldState::SyncSettings(BodyRec& r) {
    Rigidbody2D& rb = *r.rb;
    b2Body* b = r.body;
    bool massChanged = false;
    if (rb.bodyType != r.type) {
        r.type = rb.bodyType;
        r.movedStatic = false;
        b->SetType(ToB2(r.type, false));
        // Box2D keeps the velocity of a body that turns kinematic, and it would drift on forever
        // with nothing to slow it.
        if (r.type != Rigidbody2D::BodyType::Dynamic) {
            b->SetLinearVelocity(b2Vec2_zero);
            b->SetAngularVelocity(0);
        }
        b->SetAwake(true);
        massChanged = true;
    }
    if (rb.gravityScale != r.gravityScale) {
        b->SetGravityScale(r.gravityScale = rb.gravityScale);
        // A sleeping body would not feel the new gravity until something touched it.
        b->SetAwake(true);
    }
    if (rb.drag != r.drag) b->SetLinearDamping(r.drag = rb.drag);
    if (rb.angularDrag != r.angularDrag) b->SetAngularDamping(r.angularDrag = rb.angularDrag);
    if (rb.continuous != r.continuous) b->SetBullet(r.continuous = rb.continuous);
    if (rb.freezeRotation != r.frozen) {
        b->SetFixedRotation(r.frozen = rb.freezeRotation);
        // SetFixedRotation makes Box2D recompute the mass from the shapes, so the wanted mass has
        // to be applied again.
        massChanged = true;
    }
    if (rb.mass != r.mass) massChanged = true;
    if (massChanged) ApplyMass(r);
}

}  // namespace physics_detail

// ---------------------------------------------------------------------------
// The subsystem

using physics_detail::WorldState;

namespace {

bool ValidLayer(int l) {
    return l >= 0 && l < 32;
}

}  // namespace

PhysicsWorld::PhysicsWorld(const ProjectSettings& project) : project_(project) {
    BuildLayerMatrix(true);
}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::BuildLayerMatrix(bool report) {
    for (auto& row : ignore_) row = 0;
    for (const auto& [first, second] : project_.ignoredLayerPairs) {
        int a = project_.LayerIndex(first), b = project_.LayerIndex(second);
        if (!ValidLayer(a) || !ValidLayer(b)) {
            if (report)
                LogLine(LogLevel::Error)
                    << "Project settings: no layer named \"" << (ValidLayer(a) ? second : first)
                    << "\" for an ignored collision pair";
            continue;
        }
        // Both rows are set, so the matrix stays symmetric and can be asked in either order.
        // Ignoring layers 3 and 8 sets bit 8 in row 3 and bit 3 in row 8.
        ignore_[a] |= 1u << b;
        ignore_[b] |= 1u << a;
    }
}

void PhysicsWorld::OnSceneLoaded(Scene& scene) {
    state_.reset();
    ++serial_;
    scene.engine().drawPoses().Clear();
    state_ = std::make_unique<WorldState>(*this, scene, ignore_);
    // Installed after a scene was built: take over what is already awake.
    for (GameObject* g : scene.AllObjects()) {
        if (!g->ActiveInHierarchy()) continue;
        for (auto& c : g->Components()) {
            if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()))
                state_->AddBody(*rb);
            else if (auto* col = dynamic_cast<Collider2D*>(c.get()))
                state_->AddShape(*col);
            else if (auto* j = dynamic_cast<Joint2D*>(c.get()))
                state_->AddJoint(*j);
        }
    }
}

void PhysicsWorld::OnSceneUnloading(Scene& scene) {
    state_.reset();
    impacts_.clear();
    ++serial_;
    scene.engine().drawPoses().Clear();
}

void PhysicsWorld::FixedStep(float dt) {
    if (!state_) return;
    WorldState& s = *state_;
    s.PreStep(dt);
    // What Box2D's loop did in the last step (each impact it stopped at a
    // rescan of every pair), read before its counters start again.
    const int loopImpacts = s.loopImpacts;
    s.solveReports = 0;
    s.loopImpacts = 0;
    bool sweep =
        s.ChooseSweeps(s.world, s.bodies, dt, continuousMode_, continuousStats_, loopImpacts);
    ++s.stepStamp;
    s.struck.clear();
    s.struckSorted = 0;
    s.strikes.clear();
    s.world.Step(dt, project_.velocityIterations, project_.positionIterations);
    ++steps_;
    if (sweep) {
        ++engineSweptSteps_;
        continuousStats_.putBack = s.SweepFastBodies(s.bodies);
    }
    s.PostStep(dt);
    s.DampSwings(dt);
    impacts_.clear();
    // Begins in the order they came, then the strikes of touching contacts.
    for (const std::vector<physics_detail::ContactEvent>* list : {&s.events, &s.strikes})
        for (const physics_detail::ContactEvent& e : *list)
            if (e.begin && e.normalImpulse > 0)
                impacts_.push_back({e.bodyA, e.bodyB, e.point, e.normal, e.normalImpulse});
    s.struck.clear();
    s.strikes.clear();
    uint64_t serial = serial_;
    // What was carried and did not begin again in this step has parted.
    s.carried.clear();
    s.DeliverContacts(*this);
    // A contact callback may have loaded another scene.
    if (serial_ != serial) return;
    s.WriteBack();
    s.RecordDrawPoses();
}

void PhysicsWorld::OnLayerChanged(GameObject& object) {
    if (!state_) return;
    for (auto& c : object.Components())
        if (auto* col = dynamic_cast<Collider2D*>(c.get()))
            if (auto* s = col->rec()) {
                s->layer = object.Layer();
                state_->Refilter(*s);
            }
}

Vec2 PhysicsWorld::gravity() const {
    if (!state_) return project_.gravity;
    return physics_detail::FromB2(state_->world.GetGravity());
}

// Lasts only as long as this scene's world: the next one starts from the project's gravity.
// Non-finite values are ignored.
void PhysicsWorld::SetGravity(Vec2 g) {
    if (!state_ || !physics_detail::Finite(g)) return;
    state_->world.SetGravity(physics_detail::ToB2(g));
    for (b2Body* b = state_->world.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (ignore_[a] >> b) & 1u;
}

// Unlike gravity, the matrix belongs to the subsystem and carries over to the next scene. Existing
// contacts were filtered by the old matrix, hence the refilter, which is skipped when nothing
// changes.
void PhysicsWorld::SetIgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        LogLine(LogLevel::Error) << "Layer collision setting refused: no layer "
                                 << (ValidLayer(a) ? b : a);
        return;
    }
    if (GetIgnoreLayerCollision(a, b) == ignore) return;
    if (ignore) {
        ignore_[a] |= 1u << b;
        ignore_[b] |= 1u << a;
    } else {
        ignore_[a] &= ~(1u << b);
        ignore_[b] &= ~(1u << a);
    }
    if (state_) state_->RefilterAll();
}

void PhysicsWorld::ResetLayerCollisions() {
    BuildLayerMatrix(false);
    if (state_) state_->RefilterAll();
}

bool PhysicsWorld::Reseat() {
    return state_ && state_->Reseat();
}

std::vector<std::pair<Collider2D*, Collider2D*>> PhysicsWorld::TouchingPairs() const {
    std::vector<std::pair<Collider2D*, Collider2D*>> out;
    if (!state_) return out;
    for (b2Contact* c = state_->world.GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        auto* a = reinterpret_cast<physics_detail::ShapeRec*>(c->GetFixtureA()->GetUserData().pointer);
        auto* b = reinterpret_cast<physics_detail::ShapeRec*>(c->GetFixtureB()->GetUserData().pointer);
        if (a && b && a->collider && b->collider) out.emplace_back(a->collider, b->collider);
    }
    // Carried ones that no step has found again yet touch too.
    for (const auto& [a, b] : state_->carried)
        if (!a->dead && !b->dead && a->collider && b->collider) out.emplace_back(a->collider, b->collider);
    return out;
}

void PhysicsWorld::CarryTouching(const std::vector<std::pair<Collider2D*, Collider2D*>>& pairs) {
    if (!state_) return;
    state_->carried.clear();
    for (const auto& [ca, cb] : pairs) {
        const physics_detail::ShapeRec* a = ca ? ca->rec() : nullptr;
        const physics_detail::ShapeRec* b = cb ? cb->rec() : nullptr;
        if (!a || !b) continue;
        state_->carried.emplace_back(std::min(a, b), std::max(a, b));
    }
}

int PhysicsWorld::BodyCount() const {
    if (!state_) return 0;
    state_->Flush();
    int n = 0;
    for (const physics_detail::BodyRec* b : state_->bodies)
        if (b->body) ++n;
    return n;
}

PhysicsWorld& InstallPhysics(Engine& engine) {
    if (PhysicsWorld* pw = engine.Get<PhysicsWorld>()) return *pw;
    auto pw = std::make_unique<PhysicsWorld>(engine.project());
    // Taken before the pointer is moved away; the object itself stays at the same address.
    PhysicsWorld& ref = *pw;
    engine.AddSubsystem(std::move(pw));
    return ref;
}

}  // namespace fy
