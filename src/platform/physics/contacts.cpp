// The contact filter and listener: the layer matrix decides which shapes
// touch; what began, ended and struck in a step is kept, with the solver's
// push, and handed to the behaviours of both sides after the step.
#include <algorithm>

#include "platform/physics/contact_book.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/record_pools.h"

namespace fy::physics_detail {

ContactBook::ContactBook(const uint32_t* ignoreMatrix, const RecordPools& p)
    : ignore(ignoreMatrix), pools(p) {
    // Contact traffic of a busy scene fits without growing during steps.
    events.reserve(512);
    delivering.reserve(512);
}

bool ContactBook::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    auto* a = reinterpret_cast<ShapeRec*>(fa->GetUserData().pointer);
    auto* b = reinterpret_cast<ShapeRec*>(fb->GetUserData().pointer);
    if (!a || !b) return true;
    return ((ignore[a->layer] >> b->layer) & 1u) == 0;
}

void ContactBook::NameSides(ContactEvent& e, const ShapeRec& a, const ShapeRec& b) const {
    GameObject* ca = &a.collider->gameObject();
    GameObject* cb = &b.collider->gameObject();
    e.colliderA = ca;
    e.colliderB = cb;
    const BodyRec* ha = pools.Body(a.holder);
    const BodyRec* hb = pools.Body(b.holder);
    e.bodyA = ha ? ha->object : ca;
    e.bodyB = hb ? hb->object : cb;
}

void ContactBook::QueueContact(b2Contact* contact, bool begin) {
    auto* a = reinterpret_cast<ShapeRec*>(contact->GetFixtureA()->GetUserData().pointer);
    auto* b = reinterpret_cast<ShapeRec*>(contact->GetFixtureB()->GetUserData().pointer);
    if (!a || !b) return;
    if (begin && !carried.empty()) {
        const std::pair<const ShapeRec*, const ShapeRec*> key{std::min<const ShapeRec*>(a, b),
                                                              std::max<const ShapeRec*>(a, b)};
        auto it = std::find(carried.begin(), carried.end(), key);
        if (it != carried.end()) {
            carried.erase(it);
            return;
        }
    }
    ContactEvent e;
    e.begin = begin;
    NameSides(e, *a, *b);
    b2Body* ba = contact->GetFixtureA()->GetBody();
    b2Body* bb = contact->GetFixtureB()->GetBody();
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    int n = contact->GetManifold()->pointCount;
    if (n > 0) {
        b2Vec2 p = wm.points[0];
        if (n > 1) p = 0.5f * (wm.points[0] + wm.points[1]);
        e.point = FromB2(p);
        e.normal = FromB2(wm.normal);
    } else {
        // Triggers have no manifold: the point lies between the bodies.
        e.point = FromB2(0.5f * (ba->GetWorldCenter() + bb->GetWorldCenter()));
        e.normal = FromB2(bb->GetWorldCenter() - ba->GetWorldCenter()).Normalized();
    }
    b2Vec2 p = ToB2(e.point);
    e.relVelocity =
        FromB2(bb->GetLinearVelocityFromWorldPoint(p) - ba->GetLinearVelocityFromWorldPoint(p));
    if (begin) {
        // The solver reports this contact's push after it begins (PostSolve).
        struck.push_back({contact, events.size(), true});
        a->struckStamp = b->struckStamp = stepStamp;
    }
    events.push_back(e);
}

void ContactBook::BeginContact(b2Contact* contact) {
    QueueContact(contact, true);
}
void ContactBook::EndContact(b2Contact* contact) {
    QueueContact(contact, false);
}

ContactBook::Struck* ContactBook::FindStruck(b2Contact* contact) {
    if (struckSorted < struck.size()) {
        // Begins come in a batch as the step collides, then one at a time
        // from Box2D's continuous loop: a batch is sorted, a late one merged.
        if (struck.size() - struckSorted > 8) {
            std::sort(struck.begin(), struck.end());
        } else {
            for (size_t k = struckSorted; k < struck.size(); ++k) {
                auto at = struck.begin() + static_cast<long>(k);
                std::rotate(std::upper_bound(struck.begin(), at, *at), at, at + 1);
            }
        }
        struckSorted = struck.size();
    }
    auto it = std::lower_bound(struck.begin(), struck.end(), Struck{contact, 0, false});
    return it != struck.end() && it->contact == contact ? &*it : nullptr;
}

void ContactBook::PreSolve(b2Contact* contact, const b2Manifold* oldManifold) {
    // Once the step's solve has reported, a contact updated again is one
    // that Box2D's continuous loop stopped the world at.
    if (solveReports > 0) ++loopImpacts;
    // A begin is reported as one; here only contacts that were touching.
    const b2Manifold* m = contact->GetManifold();
    if (oldManifold->pointCount == 0 || m->pointCount == 0) return;
    int fresh = -1;
    for (int i = 0; i < m->pointCount && fresh < 0; ++i) {
        bool known = false;
        for (int j = 0; j < oldManifold->pointCount; ++j)
            known = known || m->points[i].id.key == oldManifold->points[j].id.key;
        if (!known) fresh = i;
    }
    if (fresh < 0) return;
    auto* a = reinterpret_cast<ShapeRec*>(contact->GetFixtureA()->GetUserData().pointer);
    auto* b = reinterpret_cast<ShapeRec*>(contact->GetFixtureB()->GetUserData().pointer);
    if (!a || !b) return;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    const b2Vec2 p = wm.points[fresh];
    b2Body* ba = contact->GetFixtureA()->GetBody();
    b2Body* bb = contact->GetFixtureB()->GetBody();
    const b2Vec2 rel = bb->GetLinearVelocityFromWorldPoint(p) - ba->GetLinearVelocityFromWorldPoint(p);
    // The normal points from A to B: running into each other is B moving
    // back toward A.
    if (b2Dot(rel, wm.normal) > -kStrikeSpeed) return;
    if (a->struckStamp == stepStamp && b->struckStamp == stepStamp && FindStruck(contact)) return;
    ContactEvent e;
    NameSides(e, *a, *b);
    e.point = FromB2(p);
    e.normal = FromB2(wm.normal);
    e.relVelocity = FromB2(rel);
    struck.push_back({contact, strikes.size(), false});
    strikes.push_back(e);
    a->struckStamp = b->struckStamp = stepStamp;
}

void ContactBook::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
    // Box2D reports every touching contact after every solve; only those
    // that struck in this step matter, and most reports are of others.
    ++solveReports;
    if (struck.empty()) return;
    auto* a = reinterpret_cast<ShapeRec*>(contact->GetFixtureA()->GetUserData().pointer);
    auto* b = reinterpret_cast<ShapeRec*>(contact->GetFixtureB()->GetUserData().pointer);
    if (!a || !b || a->struckStamp != stepStamp || b->struckStamp != stepStamp) return;
    const Struck* s = FindStruck(contact);
    if (!s) return;
    float sum = 0;
    for (int k = 0; k < impulse->count; ++k) sum += impulse->normalImpulses[k];
    float& kept = (s->began ? events : strikes)[s->index].normalImpulse;
    if (Finite(sum) && sum > kept) kept = sum;
}

namespace {

// Hands one side of a contact to every enabled component of `target`. False
// when the world went away meanwhile (a callback loaded a scene).
bool DeliverTo(PhysicsWorld& owner, uint64_t serial, const Ref<GameObject>& target,
               const Collision& col, bool begin) {
    GameObject* g = target.get();
    if (!g || g->IsDestroyed() || !g->ActiveInHierarchy()) return true;
    for (size_t k = 0;; ++k) {
        // Re-read each time: a callback may add components or end the object.
        g = target.get();
        if (!g || g->IsDestroyed()) return true;
        const auto& comps = g->Components();
        if (k >= comps.size()) return true;
        Component* c = comps[k].get();
        if (!c->enabled) continue;
        auto call = [&] {
            if (begin)
                c->OnCollisionEnter(col);
            else
                c->OnCollisionExit(col);
        };
        if (CallProfile* p = g->scene().engine().profile)
            p->Time(*c, call);
        else
            call();
        if (owner.WorldSerial() != serial) return false;
    }
}

bool DeliverSide(PhysicsWorld& owner, uint64_t serial, const ContactEvent& e, bool sideA) {
    Collision col;
    const Ref<GameObject>& mine = sideA ? e.colliderA : e.colliderB;
    const Ref<GameObject>& myBody = sideA ? e.bodyA : e.bodyB;
    col.gameObject = sideA ? e.bodyB : e.bodyA;
    col.colliderObject = sideA ? e.colliderB : e.colliderA;
    col.thisColliderObject = mine;
    col.point = e.point;
    // Seen from each side: the normal points from the other toward it, the
    // relative velocity is the other's motion relative to its own.
    col.normal = sideA ? -e.normal : e.normal;
    col.relativeVelocity = sideA ? e.relVelocity : -e.relVelocity;
    col.normalImpulse = e.normalImpulse;
    if (!DeliverTo(owner, serial, mine, col, e.begin)) return false;
    if (myBody.id() != mine.id() && !DeliverTo(owner, serial, myBody, col, e.begin)) return false;
    return true;
}

}  // namespace

void ContactBook::DeliverContacts(PhysicsWorld& owner) {
    // Callbacks may end contacts (destroying bodies or fixtures): those come
    // back into `events` and are delivered in the next round.
    for (int round = 0; round < 8 && !events.empty(); ++round) {
        delivering.swap(events);
        callbacksRan = true;
        for (size_t k = 0; k < delivering.size(); ++k) {
            ContactEvent e = delivering[k];  // a copy: `this` may not survive the calls
            PhysicsWorld& o = owner;
            uint64_t serial = o.WorldSerial();
            if (!DeliverSide(o, serial, e, true) || !DeliverSide(o, serial, e, false)) return;
        }
        delivering.clear();
    }
}

}  // namespace fy::physics_detail
