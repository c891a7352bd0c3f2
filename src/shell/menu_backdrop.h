// MenuBackdrop: the main menu's lively background. Things (crates, balls,
// bananas, melons and floppy dummies) drop in from above the view at a
// steady rate, land on the hill under the menu and tumble off its sides.
// Each carries Trash, so the backdrop never fills up. Clouds drift across
// the sky and come round again. The view keeps the ground on the bottom edge
// and at least a fixed width of the yard in sight, so a tall portrait
// screen shows more sky rather than a close-up.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"

namespace fy {

class MenuBackdrop : public Behaviour {
public:
    FY_COMPONENT(MenuBackdrop)

    std::vector<TemplateRef> props;  // dropped in turn, picked at random
    float interval = 0.7f;           // seconds between drops
    float dropHeight = 1.5f;         // world units above the top of the view
    float sideMargin = 0.8f;         // world units kept clear at each side
    int openingDrops = 5;            // dropped at start, staggered in height
    int dropped = 0;
    std::vector<Ref<GameObject>> clouds;
    float cloudSpeed = 0.3f;  // world units per second, the slowest cloud
    Ref<GameObject> sun;
    Vec2 sunFromCorner{1.5f, 3.2f};  // world units in from the view's top right corner

    // The main camera's view, in world units.
    float viewBottom = -5;      // world y on the bottom edge of the screen
    float baseSize = 5;         // orthographic size on a landscape screen
    float minHalfWidth = 4.2f;  // never less of the yard on each side of the centre

    void Start() override;
    void Update() override;
    void Describe(Describer& d) override;
    void Drop();

private:
    void DropAt(float height);
    void FitView();
    std::vector<float> cloudDepths_;  // below the view's top, as placed on a landscape view
};

// The templates the main menu drops: each a body with its colliders and its
// look, carrying Trash.
std::vector<TemplateRef> MenuPropTemplates();

}  // namespace fy
