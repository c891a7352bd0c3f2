// The frozen look.
#include "sandbox/handling/frozen_look.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/view/renderer.h"

namespace fy {

DrawTint FrozenTint() {
    DrawTint t;
    // Most of the way to a pale ice blue that keeps the art's light and
    // dark: a figure's skin, a banana and a red car all read as iced, and
    // a trace of each one's own colour shows what it was.
    t.color = Color::Hex(0xa8ddff);
    t.amount = 0.82f;
    t.shade = 0.3f;
    // A rim of near white frost, a hair wider than the art's own lines.
    t.outline = Color::Hex(0xf6fdff);
    t.outlineWidth = 0.04f;
    return t;
}

void ShowFrozen(GameObject& thing) {
    SetSubtreeTint(thing.scene().engine(), thing, FrozenTint());
}

void HideFrozen(GameObject& thing) {
    ClearSubtreeTint(thing.scene().engine(), thing);
}

}  // namespace fy
