// Where bodies are drawn between physics steps. The physics steps at a fixed
// rate and frames come at their own, so a frame's time falls somewhere
// between two steps: drawing each body at its last step's pose would show
// the same picture twice whenever a frame passes without a step (every sixth
// frame at 60 Hz against 50 Hz steps). Instead a body is drawn at its pose
// blended between the last two steps by the share of a step that the frame's
// time has run into the next one: a steady step behind the simulation, and
// new every frame.
//
// Only drawing reads these poses. Transforms, the dump, queries, contacts
// and behaviours all keep the physics poses.
//
// The physics records, for each body, where its object stood as the last
// step began and where the step left it. A body whose transform code has
// moved since (a teleport, the drag anchor, a clone placed) no longer stands
// where the step left it and is drawn where it is, and so is a body that has
// not been stepped yet. What sits beneath a body (its shapes, marks, objects
// without a body of their own) is drawn shifted with it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace fy {

// A rigid move of the plane: a world point x is drawn at to + R(x - from),
// R a turn by the angle whose cosine and sine are kept. Left unset until
// DrawPoses::Find fills it (the renderer makes one per object it walks).
struct DrawShift {
    Vec2 from, to;
    float cos, sin;
    Vec3 Apply(Vec3 world) const {
        const float dx = world.x - from.x, dy = world.y - from.y;
        return {to.x + cos * dx - sin * dy, to.y + sin * dx + cos * dy, world.z};
    }
    // The shift after `m`: what a shape drawn through `m` is drawn through
    // instead.
    Affine Apply(const Affine& m) const {
        Affine r = m;
        r.a = cos * m.a - sin * m.b;
        r.b = sin * m.a + cos * m.b;
        r.c = cos * m.c - sin * m.d;
        r.d = sin * m.c + cos * m.d;
        const float dx = m.tx - from.x, dy = m.ty - from.y;
        r.tx = to.x + cos * dx - sin * dy;
        r.ty = to.y + sin * dx + cos * dy;
        return r;
    }
};

class DrawPoses {
public:
    // The physics: `object` carries a body, drawn where it stands until its
    // first step.
    void AddBody(GameObject& object);
    void RemoveBody(GameObject& object);
    // The physics, after each step: the world pose (position, degrees) of
    // the body's object as the step began and as the step left it.
    void Stepped(GameObject& object, Vec2 fromPos, float fromRot, Vec2 toPos, float toRot) {
        if (Entry* e = EntryOf(object)) *e = {e->owner, true, fromPos, toPos, fromRot, toRot};
    }
    // Every record goes (the scene's world goes).
    void Clear();

    // The engine, after a frame's steps: the share of a step, 0 to 1, that
    // the frame's time has run past the last step.
    void SetFraction(float fraction) { fraction_ = mathf::Clamp01(fraction); }
    float fraction() const { return fraction_; }

    enum class Kind {
        NotABody,    // drawn with the shift of the nearest body above it, if any
        AsItStands,  // a body drawn where its transform is
        Shifted,     // a body drawn off its transform, by `shift`
    };
    // False for an object that has never carried a body: its own field
    // says so, so the walk over every object drawn asks nothing more.
    bool MayCarryBody(const GameObject& object) const { return object.drawSlot_ != 0; }
    // What drawing makes of `object` itself.
    Kind Find(const GameObject& object, DrawShift& shift) const {
        const Entry* e = EntryOf(object);
        return e ? Blend(*e, object.transform(), shift) : Kind::NotABody;
    }
    // The world matrix `t` is drawn with: its own, shifted by the nearest
    // body at or above it. The renderer carries the shift down its walk
    // instead; this is for tools, tests and drawing that needs one object.
    Affine DrawMatrix(const Transform& t) const;
    // Where `t`'s origin is drawn.
    Vec3 DrawPosition(const Transform& t) const;

private:
    struct Entry {
        ObjectId owner;        // the object whose body it records
        bool stepped = false;  // a step has recorded it
        Vec2 fromPos{}, toPos{};
        float fromRot = 0, toRot = 0;
    };
    // The record of `object`'s body; null when it has none (or the slot it
    // names went with a cleared world and is another's now, or nobody's).
    Entry* EntryOf(const GameObject& object) {
        return const_cast<Entry*>(static_cast<const DrawPoses*>(this)->EntryOf(object));
    }
    const Entry* EntryOf(const GameObject& object) const {
        const uint32_t slot = object.drawSlot_;
        if (slot == 0 || slot > entries_.size()) return nullptr;
        const Entry& e = entries_[slot - 1];
        return e.owner == object.id() ? &e : nullptr;
    }
    Kind Blend(const Entry& e, const Transform& t, DrawShift& shift) const;
    // True with the shift of the nearest body at or above `t` that is
    // drawn off its transform; false when `t` is drawn as it stands.
    bool ShiftAbove(const Transform& t, DrawShift& shift) const;

    std::vector<Entry> entries_;  // bodies' records, in slots reused as bodies go
    std::vector<uint32_t> free_;  // slots (plus one) of bodies gone
    float fraction_ = 1;
};

}  // namespace fy
