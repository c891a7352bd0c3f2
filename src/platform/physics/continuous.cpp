// Continuous collision for crowds of fast bodies.
//
// Box2D's own loop resolves every impact inside the step, one at a time, and
// rescans every contact pair of the world after each. Fast bodies also fatten
// their bounding boxes by four times their travel, which multiplies the pairs:
// in a yard of bullets and blasted props a single step takes that loop
// hundreds of milliseconds; a heap pressing into the ground costs it
// milliseconds a step without one fast body. So when a step's estimate of
// that work (fast bodies times pairs) passes a budget, or the work the loop
// measured in the steps before (impacts times pairs) kept doing, the loop is
// off and the engine sweeps the bodies that moved far after the step: each
// one whose path first touched something it must not pass is put back at
// that touch, keeping its velocity, and the solver meets the contact in the
// next step (a bullet strikes a step later than Box2D's loop would have it,
// and never passes through). Below the budgets, nothing changes: Box2D's
// loop runs as always.
//
// Who is swept against what follows Box2D's rule: continuous bodies against
// everything, other dynamic bodies against static and kinematic ones.
#include <box2d/b2_time_of_impact.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/engine_sweeps.h"

namespace fy::physics_detail {
namespace {

// A body faster than this counts toward the budget, per step of travel.
constexpr float kFastTravel = 0.5f;  // units per step (25 units/s at 0.02 s)
// Fast bodies times contact pairs that Box2D's loop may take on in one step:
// measured in the sandbox, about a millisecond of the loop's work, and up to
// several in an unlucky step. Past it, the engine's sweeps are cheaper.
constexpr double kLoopBudget = 10000;
// Impacts times pairs that Box2D's loop did in a step. Fast bodies are not
// the only ones the loop stops at: the bottom of a heap is pressed into the
// ground and the walls by the weight above it, and some of it reaches an
// impact there in every step, each a rescan of all the heap's pairs (a heap
// of 400 props has twice the impacts of one of 200 and three times the
// pairs). A blast or a volley passes this budget for a step or two, a heap
// in every step: after `kOverBudgetSteps` steps in a row past it the engine
// sweeps the next `kSweepHold` steps, then one step of the loop says whether
// it is still past. Ordinary play and a pile of boxes falling into a heap
// never stay past it that long, and keep Box2D's loop.
constexpr double kLoopWorkBudget = 20000;
constexpr int kOverBudgetSteps = 25;  // half a second
constexpr int kSweepHold = 50;        // a second
// A body that travelled less than this share of its core cannot have passed
// through anything: the solver pushes it back out the side it came in.
constexpr float kSweepShare = 0.25f;

b2Transform FrameAt(const b2Sweep& s, b2Vec2 centre, float angle) {
    b2Transform xf;
    xf.q.Set(angle);
    xf.p = centre - b2Mul(xf.q, s.localCenter);
    return xf;
}

struct Motion {
    b2Sweep sweep;
    b2Transform start, end;
};

// The body's motion through the step; a body without a record (the world's
// anchor) or a static one stays put. A body with a record works it out once
// per sweep (`stamp`): in a crowd each body is the other side of many pairs.
Motion MotionOf(b2Body& b, uint64_t stamp) {
    Motion m;
    auto* r = reinterpret_cast<BodyRec*>(b.GetUserData().pointer);
    m.end = b.GetTransform();
    if (r && r->motionStamp == stamp) {
        m.sweep = r->motion;
        m.start = r->motionStart;
        return m;
    }
    m.sweep.localCenter = b.GetLocalCenter();
    m.sweep.c = b.GetWorldCenter();
    m.sweep.a = b.GetAngle();
    m.sweep.c0 = m.sweep.c;
    m.sweep.a0 = m.sweep.a;
    m.sweep.alpha0 = 0;
    if (r && b.GetType() != b2_staticBody) {
        m.sweep.c0 = r->startCentre;
        m.sweep.a0 = r->startAngle;
    }
    m.start = FrameAt(m.sweep, m.sweep.c0, m.sweep.a0);
    if (r) {
        r->motion = m.sweep;
        r->motionStart = m.start;
        r->motionStamp = stamp;
    }
    return m;
}

// A shape's centre (body frame) and the distance from it to its nearest edge.
struct Core {
    b2Vec2 centre{};
    float radius = 0;
};

Core CoreOf(const b2Shape& s) {
    Core c;
    if (s.GetType() == b2Shape::e_circle) {
        auto& circle = static_cast<const b2CircleShape&>(s);
        c.centre = circle.m_p;
        c.radius = circle.m_radius;
    } else if (s.GetType() == b2Shape::e_polygon) {
        auto& p = static_cast<const b2PolygonShape&>(s);
        c.centre = p.m_centroid;
        c.radius = INFINITY;
        for (int k = 0; k < p.m_count; ++k)
            c.radius = std::min(c.radius, b2Dot(p.m_normals[k], p.m_vertices[k] - p.m_centroid));
        c.radius += p.m_radius;
    }
    return c;
}

// The own shape of a sweep shrunk by `inset` (units) all round, skin kept:
// a polygon's edges move in along their normals, a circle loses radius.
struct Shrunk {
    b2Vec2 vertices[b2_maxPolygonVertices];
    b2DistanceProxy proxy;
};

void Shrink(const b2Shape& s, float inset, Shrunk& out) {
    if (s.GetType() == b2Shape::e_circle) {
        auto& c = static_cast<const b2CircleShape&>(s);
        out.vertices[0] = c.m_p;
        out.proxy.m_vertices = out.vertices;
        out.proxy.m_count = 1;
        out.proxy.m_radius = c.m_radius - inset;
        return;
    }
    auto& p = static_cast<const b2PolygonShape&>(s);
    for (int k = 0; k < p.m_count; ++k) {
        // Where the two edges through this corner meet once each has moved
        // in by `inset`.
        b2Vec2 n0 = p.m_normals[(k + p.m_count - 1) % p.m_count], n1 = p.m_normals[k];
        out.vertices[k] = p.m_vertices[k] - (inset / (1 + b2Dot(n0, n1))) * (n0 + n1);
    }
    out.proxy.m_vertices = out.vertices;
    out.proxy.m_count = p.m_count;
    out.proxy.m_radius = p.m_radius;
}

// The share of the step (0..1) at which the own shape first touches the
// other's, 1 for none. A pair already in touch as the step began (often where
// the last sweep put it) is the solver's as long as the surfaces only press:
// the shape is then shrunk by a quarter, a half and three quarters of its
// core in turn, and the first shrunk copy that was clear at the start and
// reaches the other shape within the step decides. So sliding along, turning
// against it or leaving pass freely, while going deeper, let alone through,
// does not.
float FirstTouch(b2TOIInput& in, const b2Shape& own) {
    b2TOIOutput out;
    b2TimeOfImpact(&out, &in);
    float vertexCore =
        CoreOf(own).radius - (own.GetType() == b2Shape::e_polygon ? own.m_radius : 0);
    Shrunk shrunk;
    for (float share : {0.25f, 0.5f, 0.75f}) {
        if (out.state == b2TOIOutput::e_touching && out.t > 0) return out.t;
        // Separated all through, or gave up: no touch. Touching at the start
        // or overlapping already: try the next smaller copy.
        if (out.state != b2TOIOutput::e_touching && out.state != b2TOIOutput::e_overlapped)
            return 1;
        Shrink(own, share * vertexCore, shrunk);
        in.proxyA = shrunk.proxy;
        b2TimeOfImpact(&out, &in);
    }
    if (out.state == b2TOIOutput::e_touching && out.t > 0) return out.t;
    if (out.state != b2TOIOutput::e_touching && out.state != b2TOIOutput::e_overlapped) return 1;
    // A corner pressed in deeper than three quarters of the core (a plank
    // squeezed against a wall by a pile, tilted a few degrees): every copy
    // above starts inside, yet the body may be thrown right through. The
    // shape's centre decides then: while it stays on its side, the solver
    // pushes the corner out; if the step would carry it across, the body is
    // put back where it reached the surface.
    b2Vec2 centre[1] = {CoreOf(own).centre};
    in.proxyA.m_vertices = centre;
    in.proxyA.m_count = 1;
    in.proxyA.m_radius = 0;
    b2TimeOfImpact(&out, &in);
    return out.state == b2TOIOutput::e_touching && out.t > 0 ? out.t : 1;
}

// The box a fixture's child swept through the step, kept per sweep for
// single-child shapes (circles and polygons: all that moves in the yard).
b2AABB SweptBox(b2Fixture& f, int child, const Motion& m, uint64_t stamp) {
    auto* rec = reinterpret_cast<ShapeRec*>(f.GetUserData().pointer);
    const bool keep = rec && child == 0;
    if (keep && rec->sweptStamp == stamp) return rec->swept;
    b2AABB a, b;
    f.GetShape()->ComputeAABB(&a, m.start, child);
    f.GetShape()->ComputeAABB(&b, m.end, child);
    a.Combine(b);
    if (keep) {
        rec->swept = a;
        rec->sweptStamp = stamp;
    }
    return a;
}

}  // namespace

void MeasureShapes(BodyRec& r) {
    r.core = 0;
    r.extent = 0;
    if (!r.body) return;
    bool first = true;
    for (b2Fixture* f = r.body->GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) continue;
        const b2Shape* s = f->GetShape();
        if (s->GetType() != b2Shape::e_circle && s->GetType() != b2Shape::e_polygon)
            continue;  // edges and chains: the yard has none on moving bodies
        float core = CoreOf(*s).radius, extent = 0;
        if (s->GetType() == b2Shape::e_circle) {
            auto* c = static_cast<const b2CircleShape*>(s);
            extent = c->m_p.Length() + c->m_radius;
        } else {
            auto* p = static_cast<const b2PolygonShape*>(s);
            for (int k = 0; k < p->m_count; ++k)
                extent = std::max(extent, p->m_vertices[k].Length());
            extent += p->m_radius;
        }
        r.core = first ? core : std::min(r.core, core);
        r.extent = std::max(r.extent, extent);
        first = false;
    }
}

bool EngineSweeps::ChooseSweeps(b2World& world, const std::vector<BodyRec*>& bodies, float h,
                                ContinuousMode mode, ContinuousStats& stats, int loopImpacts) {
    // What Box2D's loop did in the last step, if it ran: each impact it
    // stopped at rescanned every pair of the world.
    const double loopWork = static_cast<double>(loopImpacts) * stats.contacts;
    stats = {};
    stats.contacts = world.GetContactCount();
    bool sweep = mode == ContinuousMode::Engine;
    if (mode == ContinuousMode::Adaptive) {
        if (!sweeping) overBudgetSteps = loopWork > kLoopWorkBudget ? overBudgetSteps + 1 : 0;
        if (overBudgetSteps >= kOverBudgetSteps) {
            // A heap, not a blast: sweep for a while, then one step of the
            // loop says whether it still costs as much.
            sweepHold = kSweepHold;
            overBudgetSteps = kOverBudgetSteps - 1;
        }
        const float fast2 = (kFastTravel / h) * (kFastTravel / h);
        for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
            if (b->GetType() == b2_dynamicBody && b->IsAwake() &&
                b->GetLinearVelocity().LengthSquared() > fast2)
                ++stats.fastBodies;
        sweep = static_cast<double>(stats.fastBodies) * stats.contacts > kLoopBudget;
        if (sweepHold > 0) {
            --sweepHold;
            sweep = true;
        }
    }
    sweeping = sweep;
    stats.engineSwept = sweep;
    world.SetContinuousPhysics(!sweep);
    if (sweep)
        for (auto& rp : bodies)
            if (b2Body* b = rp->body) {
                rp->startCentre = b->GetWorldCenter();
                rp->startAngle = b->GetAngle();
            }
    return sweep;
}

int EngineSweeps::SweepFastBodies(const std::vector<BodyRec*>& bodies) {
    std::vector<SweepHit>& hits = sweepHits;
    hits.clear();
    const uint64_t stamp = ++sweepStamp;
    for (auto& rp : bodies) {
        BodyRec& r = *rp;
        b2Body* b = r.body;
        if (!b || b->GetType() != b2_dynamicBody || !b->IsAwake()) continue;
        const Motion mine = MotionOf(*b, stamp);
        float travel = (mine.sweep.c - mine.sweep.c0).Length() +
                       std::fabs(mine.sweep.a - mine.sweep.a0) * r.extent;
        if (!(travel > kSweepShare * r.core)) continue;
        float first = 1;
        for (b2ContactEdge* e = b->GetContactList(); e; e = e->next) {
            b2Contact* c = e->contact;
            b2Body* other = e->other;
            if (other->GetType() == b2_dynamicBody && !b->IsBullet() && !other->IsBullet())
                continue;
            b2Fixture* fa = c->GetFixtureA();
            b2Fixture* fb = c->GetFixtureB();
            if (fa->IsSensor() || fb->IsSensor()) continue;
            bool selfIsA = fa->GetBody() == b;
            b2Fixture* own = selfIsA ? fa : fb;
            b2Fixture* theirFixture = selfIsA ? fb : fa;
            int ownChild = selfIsA ? c->GetChildIndexA() : c->GetChildIndexB();
            int theirChild = selfIsA ? c->GetChildIndexB() : c->GetChildIndexA();
            const Motion theirs = MotionOf(*other, stamp);
            if (!b2TestOverlap(SweptBox(*own, ownChild, mine, stamp),
                               SweptBox(*theirFixture, theirChild, theirs, stamp)))
                continue;
            b2TOIInput in;
            in.proxyA.Set(own->GetShape(), ownChild);
            in.proxyB.Set(theirFixture->GetShape(), theirChild);
            in.sweepA = mine.sweep;
            in.sweepB = theirs.sweep;
            in.tMax = first;
            float t = FirstTouch(in, *own->GetShape());
            if (t < first) first = t;
        }
        if (first < 1) hits.push_back({&r, mine.sweep, first});
    }
    // Every sweep above saw the step's own motion; only now are bodies moved.
    // Velocities stay: the solver meets the contact with them next step.
    for (const SweepHit& hit : hits) {
        b2Body* b = hit.rec->body;
        const b2Sweep& s = hit.sweep;
        b2Vec2 centre = s.c0 + hit.t * (s.c - s.c0);
        float angle = s.a0 + hit.t * (s.a - s.a0);
        b->SetTransform(FrameAt(s, centre, angle).p, angle);
    }
    return static_cast<int>(hits.size());
}

}  // namespace fy::physics_detail
