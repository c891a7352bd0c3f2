// Ray casts, point and circle overlap queries, layer masks and the other
// world-wide settings reached through Physics2D.
#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_state.h"

namespace fy {

using physics_detail::CurrentState;
using physics_detail::FromB2;
using physics_detail::ShapeRec;
using physics_detail::ToB2;
using physics_detail::WorldState;

namespace {

// The cast is unchecked: a fixture's user data must hold the address of its ShapeRec. A zero there
// comes back as null, which InMask turns away.
ShapeRec* RecOf(b2Fixture* f) {
    return reinterpret_cast<ShapeRec*>(f->GetUserData().pointer);
}

// A record that passes has a collider, so callers use s->collider without testing it again. The
// layer must lie in 0 to 31 for the shift to be defined. With the default mask, layer 2 shifts
// down to a 0 bit and fails, while layer 3 gives 1 and passes.
bool InMask(const ShapeRec* s, uint32_t mask) {
    return s && s->collider && ((mask >> static_cast<uint32_t>(s->layer)) & 1u);
}

// The holder handle is resolved at the time of the hit. When it reads null, or its record has no
// rigidbody, the hit counts as static and carries the collider's own transform. The caller must
// have checked that s.collider is set.
RaycastHit2D HitOf(ShapeRec& s, Vec2 point, Vec2 normal, float distance, float fraction) {
    RaycastHit2D h;
    h.collider = s.collider;
    const physics_detail::BodyRec* holder = s.state->Body(s.holder);
    h.rigidbody = holder ? holder->rb : nullptr;
    h.transform = h.rigidbody ? &h.rigidbody->transform() : &s.collider->transform();
    h.point = point;
    h.normal = normal;
    h.distance = distance;
    h.fraction = fraction;
    return h;
}

// Queries enter through here so that Flush has run before they read the Box2D world. Null means
// there is no world to ask, and callers then return an empty result.
WorldState* ReadyState() {
    WorldState* st = CurrentState();
    if (st) st->Flush();
    return st;
}

// Fixtures whose bounds hold the box, in the order the broad phase finds them.
template <class F>
void QueryBox(WorldState& st, const b2AABB& box, F&& each) {
    struct Cb : b2QueryCallback {
        F* f;
        // Returning true keeps the query going; false would end it at the first fixture.
        bool ReportFixture(b2Fixture* fixture) override {
            (*f)(fixture);
            return true;
        }
    } cb;
    cb.f = &each;
    st.world.QueryAABB(&cb, box);
}

// The box has no size, so the broad phase offers only fixtures whose bounds cover p, and TestPoint
// then decides on the real shape. Edge and chain shapes enclose no area, so Box2D never reports a
// point as inside them.
std::vector<ShapeRec*> ContainingPoint(WorldState& st, Vec2 p, uint32_t mask) {
    std::vector<ShapeRec*> out;
    b2AABB box;
    box.lowerBound = ToB2(p);
    box.upperBound = ToB2(p);
    b2Vec2 bp = ToB2(p);
    QueryBox(st, box, [&](b2Fixture* f) {
        ShapeRec* s = RecOf(f);
        if (InMask(s, mask) && f->TestPoint(bp)) out.push_back(s);
    });
    return out;
}

// How far a ray from `origin` must reach to leave every fixture behind.
float ReachOfWorld(WorldState& st, Vec2 origin) {
    // Takes the farthest corner of each fixture's bounds. From origin (0, 0), bounds (1, -4) to
    // (3, 2) give dx 3 and dy 4, so a reach of 5 and a result of 6.
    float reach = 0;
    for (b2Body* b = st.world.GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            const b2AABB& a = f->GetAABB(0);
            float dx = std::max(std::fabs(a.lowerBound.x - origin.x),
                                std::fabs(a.upperBound.x - origin.x));
            float dy = std::max(std::fabs(a.lowerBound.y - origin.y),
                                std::fabs(a.upperBound.y - origin.y));
            reach = std::max(reach, std::sqrt(dx * dx + dy * dy));
        }
    // The extra unit carries the ray past the last corner and keeps its length above zero in an
    // empty world, as Box2D needs a ray with some length.
    return reach + 1.f;
}

}  // namespace

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                uint32_t layerMask) {
    std::vector<RaycastHit2D> hits;
    WorldState* st = ReadyState();
    // Infinity is a valid distance but NaN is not: it would slip past the `distance <= 0` test
    // below and be cast as an endless ray.
    if (!st || !physics_detail::Finite(origin) || !physics_detail::Finite(direction) ||
        std::isnan(distance))
        return hits;
    // Compares the squared length, so a direction shorter than about 1e-6 counts as zero and is
    // never normalized.
    if (direction.SqrMagnitude() < 1e-12f) {
        for (ShapeRec* s : ContainingPoint(*st, origin, layerMask))
            hits.push_back(HitOf(*s, origin, {}, 0, 0));
        return hits;
    }
    Vec2 dir = direction.Normalized();
    // A ray that starts inside colliders reports them first, at its origin.
    std::vector<ShapeRec*> inside = ContainingPoint(*st, origin, layerMask);
    // There is no surface crossing to take a normal from, so the normal points back along the ray.
    for (ShapeRec* s : inside) hits.push_back(HitOf(*s, origin, -dir, 0, 0));
    // Colliders around the origin are still reported for a zero or negative distance; only the
    // cast is left out.
    if (distance <= 0) return hits;
    // The end point needs a finite length: an infinite one times a zero component of dir would be
    // NaN.
    float length = std::isfinite(distance) ? distance : ReachOfWorld(*st, origin);
    struct Cb : b2RayCastCallback {
        std::vector<RaycastHit2D>* out;
        const std::vector<ShapeRec*>* skip;
        uint32_t mask;
        float length;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n,
                            float fraction) override {
            ShapeRec* s = RecOf(f);
            if (!InMask(s, mask)) return -1;  // filtered: go on as if it were not there
            // These are already in the result at distance 0, so a second hit on the same record is
            // dropped.
            if (std::find(skip->begin(), skip->end(), s) != skip->end()) return 1;
            // Box2D's fraction is relative to the cast length, so 0.25 of an 8 unit ray is a
            // distance of 2.
            out->push_back(HitOf(*s, FromB2(p), FromB2(n), fraction * length, fraction));
            return 1;  // every hit, not only the nearest
        }
    } cb;
    // Marks where the cast's own hits begin, so that the sort leaves the containing colliders in
    // front.
    size_t first = hits.size();
    cb.out = &hits;
    cb.skip = &inside;
    cb.mask = layerMask;
    cb.length = length;
    st->world.RayCast(&cb, ToB2(origin), ToB2(origin + dir * length));
    // Box2D reports fixtures in tree order, not by distance. Hits with equal fractions keep the
    // order they were reported in.
    std::stable_sort(
        hits.begin() + static_cast<std::ptrdiff_t>(first), hits.end(),
        [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
    return hits;
}

// Gathers and sorts every hit to return one, so it costs as much as RaycastAll.
RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    std::vector<RaycastHit2D> all = RaycastAll(origin, direction, distance, layerMask);
    return all.empty() ? RaycastHit2D{} : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 centre, float radius,
                                                     uint32_t layerMask) {
    std::vector<Collider2D*> out;
    WorldState* st = ReadyState();
    if (!st || !physics_detail::Finite(centre) || !std::isfinite(radius)) return out;
    // A circle without area falls back to the point test, so a negative radius never reaches
    // Box2D.
    if (radius <= 0) return OverlapPointAll(centre, layerMask);
    b2CircleShape circle;
    circle.m_radius = radius;
    // The circle shape stays at its local origin and this transform moves it to the centre.
    b2Transform at(ToB2(centre), b2Rot(0));
    b2AABB box;
    box.lowerBound = ToB2(centre - Vec2{radius, radius});
    box.upperBound = ToB2(centre + Vec2{radius, radius});
    QueryBox(*st, box, [&](b2Fixture* f) {
        ShapeRec* s = RecOf(f);
        if (!InMask(s, layerMask)) return;
        // The bounds only say "maybe": test the shapes themselves.
        if (b2TestOverlap(&circle, 0, f->GetShape(), 0, at, f->GetBody()->GetTransform()))
            out.push_back(s->collider);
    });
    return out;
}

// Returns the first collider the broad phase finds, which need not be the nearest to the centre.
Collider2D* Physics2D::OverlapCircle(Vec2 centre, float radius, uint32_t layerMask) {
    std::vector<Collider2D*> all = OverlapCircleAll(centre, radius, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, uint32_t layerMask) {
    std::vector<Collider2D*> out;
    WorldState* st = ReadyState();
    if (!st || !physics_detail::Finite(point)) return out;
    for (ShapeRec* s : ContainingPoint(*st, point, layerMask)) out.push_back(s->collider);
    return out;
}

// Without a physics subsystem, a temporary PhysicsWorld is built from the project settings on each
// call, so the answer comes from the same matrix code.
bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    Engine* e = Engine::Current();
    PhysicsWorld* pw = e ? e->Get<PhysicsWorld>() : nullptr;
    if (pw) return pw->GetIgnoreLayerCollision(a, b);
    PhysicsWorld defaults(e ? e->project() : ProjectSettings{});
    return defaults.GetIgnoreLayerCollision(a, b);
}

// Does nothing without a physics subsystem; the getter then goes on answering from the project
// settings.
void Physics2D::SetIgnoreLayerCollision(int a, int b, bool ignore) {
    Engine* e = Engine::Current();
    if (PhysicsWorld* pw = e ? e->Get<PhysicsWorld>() : nullptr)
        pw->SetIgnoreLayerCollision(a, b, ignore);
}

// Layers 0 and 2 give 1 | 4 = 5. An empty list gives 0, a mask that matches no collider.
uint32_t Physics2D::GetMask(const std::vector<std::string>& layerNames) {
    uint32_t mask = 0;
    for (const std::string& n : layerNames) {
        int l = Layers::NameToLayer(n);
        // The range check must precede the shift below, which is undefined for a negative count or
        // one of 32 and above.
        if (l < 0 || l >= 32) {
            LogLine(LogLevel::Error) << "Layer mask: no physics layer named \"" << n << "\"";
            continue;
        }
        mask |= 1u << static_cast<uint32_t>(l);
    }
    return mask;
}

Vec2 Physics2D::gravity() {
    Engine* e = Engine::Current();
    PhysicsWorld* pw = e ? e->Get<PhysicsWorld>() : nullptr;
    if (pw) return pw->gravity();
    return e ? e->project().gravity : ProjectSettings{}.gravity;
}

void Physics2D::SyncTransforms(bool landKinematic) {
    if (WorldState* st = ReadyState()) st->SyncTransforms(landKinematic);
}

// Without a physics subsystem the value is dropped, and gravity() keeps returning the project's
// setting.
void Physics2D::SetGravity(Vec2 g) {
    Engine* e = Engine::Current();
    if (PhysicsWorld* pw = e ? e->Get<PhysicsWorld>() : nullptr) pw->SetGravity(g);
}

}  // namespace fy
