// PuzzleLayout: keeps the puzzle's panels in the free space around the
// board, whichever shape the screen has. When the room beside the board is
// wider than the room above and below it (landscape) the panels stand in
// two columns left and right of it; otherwise (portrait) in two rows above
// and below. Panels shrink when their band is too narrow for them.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fy {

class RectTransform;

class PuzzleLayout : public Behaviour {
public:
    FY_COMPONENT(PuzzleLayout)

    // Nominal sizes in reference units; the scene builds the panels so.
    static constexpr float kScoreWidth = 200, kScoreHeight = 110;
    static constexpr float kTableWidth = 230, kTableHeight = 190;
    // Hint over Reset, each kButtonHeight tall.
    static constexpr float kButtonHeight = 70;
    static constexpr float kButtonsWidth = 200, kButtonsHeight = 2 * kButtonHeight + 14;
    static constexpr float kPanelWidth = 380, kPanelHeight = 250;
    // Half the board's side in world units, with its frame.
    float boardHalfExtent = 5.35f;

    Ref<RectTransform> scoreGroup;
    Ref<RectTransform> movesGroup;
    Ref<RectTransform> tableGroup;
    Ref<RectTransform> buttonsGroup;
    Ref<RectTransform> gameOverPanel;

    bool landscape = true;  // the last layout chosen

    void LateUpdate() override;
    void Describe(Describer& d) override;

private:
    void Put(const Ref<RectTransform>& rt, Vec2 centre, float scale) const;
};

}  // namespace fy
