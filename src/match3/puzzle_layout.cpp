// Placing the puzzle's panels around the board.
#include "match3/puzzle_layout.h"

#include <algorithm>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace fy {

// Measures the free bands around the board each frame and sets the panels' centres and scales from
// them through Put. LateUpdate projects the board's corners to the screen and divides by the
// canvas scale factor, so board edges, canvas size and panel sizes share one unit. A panel
// reference that is empty is skipped.
void PuzzleLayout::Put(const Ref<RectTransform>& rt, Vec2 centre, float scale) const {
    RectTransform* r = rt.get();
    if (!r) return;
    // Both anchors at the bottom left corner make anchoredPosition count from there, like lo and
    // hi.
    r->anchorMin = r->anchorMax = {0, 0};
    r->pivot = {0.5f, 0.5f};
    r->anchoredPosition = centre;
    r->transform().SetLocalScale({scale, scale, 1});
}

void PuzzleLayout::LateUpdate() {
    // Runs after the board controller has fitted the camera and the scaler
    // to this frame's screen.
    const Canvas* canvas = GetComponent<Canvas>();
    const Camera* cam = Camera::Main(scene());
    if (!canvas || !cam) return;
    const float k = canvas->ScaleFactor();
    if (k <= 0) return;
    const Vec2 c = canvas->ScreenSize() / k;  // the canvas in reference units
    const float e = boardHalfExtent;
    const Vec2 lo = cam->WorldToScreenPoint({-e, -e, 0}).xy() / k;
    const Vec2 hi = cam->WorldToScreenPoint({e, e, 0}).xy() / k;
    // The narrower margin decides, so a panel that fits it fits on both sides of an off-centre
    // board.
    const float side = std::min(lo.x, c.x - hi.x);    // room left and right of the board
    const float above = std::min(lo.y, c.y - hi.y);  // room above and below it
    landscape = side >= above;
    const float gap = 12;
    if (landscape) {
        // A side of 139 leaves 115 between the gaps, so s is 115 / 230 = 0.5. Below 104.5 the
        // floor of 0.35 holds and the panels shrink no further.
        const float s = std::clamp((side - 2 * gap) / kTableWidth, 0.35f, 1.f);
        const float left = lo.x * 0.5f, right = (hi.x + c.x) * 0.5f, mid = c.y * 0.5f;
        Put(scoreGroup, {left, mid + 68 * s}, s);
        Put(movesGroup, {left, mid - 68 * s}, s);
        Put(tableGroup, {right, mid + 82 * s}, s);
        Put(buttonsGroup, {right, mid - 120 * s}, s);
    } else {
        const float room = above - 2 * gap;
        // Height and width both limit the row: room 190 with c.x 392 gives min(1, 392 / 490) =
        // 0.8.
        const float s = std::clamp(std::min(room / kTableHeight, c.x / (kTableWidth + kButtonsWidth + 60)),
                                   0.35f, 1.f);
        const float top = (hi.y + c.y) * 0.5f, bottom = lo.y * 0.5f, mid = c.x * 0.5f;
        Put(scoreGroup, {mid - 108 * s, top}, s);
        Put(movesGroup, {mid + 108 * s, top}, s);
        Put(tableGroup, {mid - 125 * s, bottom}, s);
        Put(buttonsGroup, {mid + 125 * s, bottom}, s);
    }
    const float board = hi.x - lo.x;
    Put(gameOverPanel, c * 0.5f, std::clamp(board * 0.85f / kPanelWidth, 0.35f, 1.f));
}

void PuzzleLayout::Describe(Describer& d) {
    d.Field("boardHalfExtent", boardHalfExtent);
    d.Field("scoreGroup", scoreGroup);
    d.Field("movesGroup", movesGroup);
    d.Field("tableGroup", tableGroup);
    d.Field("buttonsGroup", buttonsGroup);
    d.Field("gameOverPanel", gameOverPanel);
    d.Field("landscape", landscape);
}

}  // namespace fy
