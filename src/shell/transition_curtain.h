// The scene transition: a full-screen curtain on the object "Res" with an
// animator. State "Open" draws the curtain away (the scene opening), the
// trigger "Start" leads to "Close", which covers the screen well within the
// one second a scene waits before it loads the next one, and holds.
#pragma once

#include <string>

#include "platform/core/math.h"

namespace fy {

class Animator;
class GameObject;

struct CurtainStyle {
    Color color = Color::Hex(0x1b2330);
    Color accent = Color::Hex(0xffc23d);  // the stripe that sweeps with it
    float openSeconds = 0.6f;             // game seconds until the scene is uncovered
    float closeSeconds = 0.6f;            // game seconds until it is covered again
    int sortingOrder = 900;               // above every other interface of the scene
    std::string defaultState = "Open";
};

// Turns `res` into the curtain: when `res` is not beneath a canvas it
// becomes a canvas of its own. Adds a RectTransform filling the screen, the
// curtain's images and an Animator with states "Open", "Close" and "Closed"
// (covered, still) and the trigger "Start" (any state to "Close"). Returns
// the animator.
Animator& BuildTransitionCurtain(GameObject& res, const CurtainStyle& style = {});

}  // namespace fy
