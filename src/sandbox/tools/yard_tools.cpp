// YardTools: freeze, duplicate, delete and the undo history.
#include "sandbox/tools/yard_tools.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider2d.h"
#include "platform/ui/button.h"
#include "sandbox/tools/frozen.h"
#include "sandbox/tools/yard_snapshot.h"

namespace fy {

// Edits single things of the yard and keeps a bounded stack of packed yard snapshots. Each edit
// first checks that its argument is itself a child of the container, then pushes a snapshot, and
// only then changes the scene, so the newest entry shows the yard just before the last recorded
// change. Undo hands that entry to RestoreYard and drops it. Buttons elsewhere feed the same
// history through RecordBefore.
Ref<YardTools> YardTools::instance;

namespace {

// The world x range the thing's colliders cover (its transforms' when it
// has none).
bool XRange(GameObject& thing, float& lo, float& hi) {
    // The range starts inverted, so the first point added sets both ends, and lo still above hi at
    // the end means that no collider gave a point.
    lo = std::numeric_limits<float>::infinity();
    hi = -lo;
    auto add = [&](const Transform& t, Vec2 p) {
        const float x = t.TransformPoint({p.x, p.y, 0}).x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    };
    // All four corners are added, since under rotation or mirroring any of them can be the
    // outermost.
    auto box = [&](const Transform& t, Vec2 centre, Vec2 half) {
        for (float sx : {-1.f, 1.f})
            for (float sy : {-1.f, 1.f}) add(t, {centre.x + sx * half.x, centre.y + sy * half.y});
    };
    for (Collider2D* c : thing.GetComponentsInChildren<Collider2D>()) {
        const Transform& t = c->transform();
        if (auto* b = dynamic_cast<BoxCollider2D*>(c)) {
            box(t, c->offset, b->size * 0.5f);
        } else if (auto* k = dynamic_cast<CapsuleCollider2D*>(c)) {
            box(t, c->offset, k->size * 0.5f);
        } else if (auto* r = dynamic_cast<CircleCollider2D*>(c)) {
            // The larger axis scale counts, without its sign: radius 0.5 under scale (-2, 1)
            // reaches 1 to each side.
            const Vec3 s = t.LossyScale();
            const float radius = r->radius * std::max(std::fabs(s.x), std::fabs(s.y));
            const float x = t.TransformPoint({c->offset.x, c->offset.y, 0}).x;
            lo = std::min(lo, x - radius);
            hi = std::max(hi, x + radius);
        } else if (auto* p = dynamic_cast<PolygonCollider2D*>(c)) {
            for (Vec2 q : p->points) add(t, q + c->offset);
        }
    }
    if (lo > hi) {
        for (Transform* t : {&thing.transform()}) add(*t, {0, 0});
    }
    return std::isfinite(lo) && std::isfinite(hi);
}

}  // namespace

void YardTools::Start() {
    instance = this;
}

void YardTools::Describe(Describer& d) {
    int steps = UndoSteps();
    d.Field("undoSteps", steps);
    d.Action("Undo", this, &YardTools::Undo);
}

void YardTools::RecordStep() {
    nlohmann::json step = CaptureYard(scene());
    // The view, the random numbers and the physics' step phase go on as
    // they are: neither panning nor time is undone.
    step.erase("camera");
    step.erase("random");
    step.erase("stepPhase");
    history_.push_back(nlohmann::json::to_cbor(step));
    while (history_.size() > static_cast<size_t>(kUndoSteps)) history_.pop_front();
}

void YardTools::Undo() {
    if (history_.empty()) return;
    std::string error;
    if (!RestoreYard(scene(), nlohmann::json::from_cbor(history_.back()), error))
        LogLine(LogLevel::Warning) << "undo: " << error;
    history_.pop_back();
}

bool YardTools::Freeze(GameObject* thing) {
    // Refusing a thing already frozen also keeps a step that changes nothing out of the history.
    if (ThingOf(thing) != thing || thing->GetComponent<Frozen>()) return false;
    RecordStep();
    return FreezeBodies(*thing);
}

bool YardTools::Unfreeze(GameObject* thing) {
    if (ThingOf(thing) != thing || !thing->GetComponent<Frozen>()) return false;
    RecordStep();
    return UnfreezeBodies(*thing);
}

GameObject* YardTools::Duplicate(GameObject* thing) {
    if (ThingOf(thing) != thing) return nullptr;
    float lo = 0, hi = 0;
    XRange(*thing, lo, hi);
    const float width = hi - lo;
    const float facing = thing->transform().LossyScale().x < 0 ? -1.f : 1.f;
    // The side it faces first, else the other, else as far as the walls let.
    float dx = facing * (width + kDuplicateGap);
    auto fits = [&](float shift) { return lo + shift >= -kWallX && hi + shift <= kWallX; };
    // A thing from 9 to 10 facing right wants a shift of 1.2, which would end at 11.2, past 10.4,
    // so it goes to -1.2. One from -6 to 6 fits on neither side; its 12.2 is clamped to 4.4, and
    // the copy ends at the wall, overlapping the original.
    if (!fits(dx)) {
        if (fits(-dx))
            dx = -dx;
        else
            dx = std::clamp(dx, -kWallX - lo, kWallX - hi);
    }
    nlohmann::json copy = CaptureThing(*thing);
    // The first part is the thing itself, as parts come in hierarchy order. Shifting the captured
    // value leaves the original untouched.
    copy["parts"][0]["position"][0] = copy["parts"][0]["position"][0].get<float>() + dx;
    RecordStep();
    std::string error;
    GameObject* made = RestoreThing(scene(), copy, error);
    if (!made) {
        // No copy was made, so the step just recorded is taken back. An empty error means the row
        // is gone, which RestoreThing has already logged.
        history_.pop_back();
        if (!error.empty()) LogLine(LogLevel::Warning) << "duplicate: " << error;
    }
    return made;
}

bool YardTools::Delete(GameObject* thing) {
    if (ThingOf(thing) != thing) return false;
    // The snapshot has to come before the removal, or Undo could not bring the thing back.
    RecordStep();
    scene().Destroy(thing);
    return true;
}

void YardTools::RecordBefore(Button& button) {
    // The handler holds a Ref, not a pointer, because the button may outlive the tools; it then
    // records nothing.
    Ref<YardTools> self(this);
    button.onClick.SubscribeBefore([self] {
        if (YardTools* tools = self.get()) tools->RecordStep();
    });
}

}  // namespace fy
