// YardTools: the player's tools on the things of the yard, on the sandbox's
// scene object "YardTools". It freezes, unfreezes, duplicates and deletes
// one thing, and keeps the undo history: before each spawn, clear, delete,
// duplicate or freeze (and before whatever a caller of RecordStep is about
// to change, such as loading a yard) it takes a snapshot of the yard, and
// Undo puts the last one back. Dragging and the flow of time are not
// undone.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>
#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fy {

class Button;
class GameObject;
class Scene;

class YardTools : public Behaviour {
public:
    FY_COMPONENT(YardTools)

    // The tools that started last. Never cleared: it reads absent once its
    // scene has ended.
    static Ref<YardTools> instance;

    // Steps the history keeps; the oldest goes when one more is taken.
    static constexpr int kUndoSteps = 50;
    // A duplicate's gap from its original, world units, and how far inside
    // the walls it is kept.
    static constexpr float kDuplicateGap = 0.2f;
    static constexpr float kWallX = 10.4f;

    void Start() override;
    void Describe(Describer& d) override;

    // Each takes a thing (a child of the container; see ThingOf) and
    // records an undo step first when it changes something. False, or
    // null, for a null or gone object, one that is not a thing, a thing
    // already in that state.
    bool Freeze(GameObject* thing);
    bool Unfreeze(GameObject* thing);
    // The copy, beside the original on the side it faces (the other side
    // when the walls leave no room there), with its pose, orientation and
    // state; a dead figure's copy is dead too. It does not count as a
    // ragdoll request.
    GameObject* Duplicate(GameObject* thing);
    // Removes the thing now, as clearing would.
    bool Delete(GameObject* thing);

    // Takes a snapshot of the yard into the history, for a change about to
    // be made.
    void RecordStep();
    // Puts the yard back as the last step found it, and forgets that step.
    // Nothing to undo: nothing happens.
    void Undo();
    int UndoSteps() const { return static_cast<int>(history_.size()); }

    // Has `button` record a step before its own actions run (the spawn and
    // clear buttons).
    void RecordBefore(Button& button);

private:
    // Each step packed as CBOR: far less memory than the JSON value, with
    // the numbers kept exactly.
    std::deque<std::vector<uint8_t>> history_;
};

// Builds the object "YardTools" in `scene` and its Undo button on `canvas`
// (anchored at `anchor`, placed at `position`, `size` square), and has
// every spawn button and the clear button record an undo step.
YardTools& BuildYardTools(Scene& scene, GameObject& canvas, Vec2 anchor, Vec2 position,
                          float size);

}  // namespace fy
