// The transition curtain of the object "Res": a full-screen shade that fades
// away as a scene opens and back as it closes, with an accent stripe that
// sweeps across and the game's name on it.
#include "shell/transition_curtain.h"

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace fy {
namespace {

// The stripe's height on the screen as a fraction (0 bottom, 1 top).
void SetBandHeight(GameObject& g, float y) {
    if (RectTransform* r = g.GetComponent<RectTransform>()) {
        r->anchorMin.y = y;
        r->anchorMax.y = y;
    }
}

AnimationClip MakeClip(const char* name, float seconds, float from, float to, float bandFrom,
                       float bandTo) {
    AnimationClip clip(name);
    // The shade lags the stripe a little on the way out and leads it on the
    // way in, so the stripe is seen against the scene.
    float lag = seconds * 0.2f;
    AnimationCurve shade = from > to ? AnimationCurve::EaseInOut(lag, from, seconds, to)
                                     : AnimationCurve::EaseInOut(0, from, seconds - lag, to);
    clip.AddGraphicAlpha("", shade);
    clip.AddGraphicAlpha("Title", shade);
    clip.AddGraphicAlpha("Stripe", AnimationCurve::EaseInOut(0, from, seconds, to));
    clip.AddTrack("Stripe", AnimationCurve::EaseInOut(0, bandFrom, seconds, bandTo), SetBandHeight);
    clip.length = seconds;
    return clip;
}

}  // namespace

Animator& BuildTransitionCurtain(GameObject& res, const CurtainStyle& style) {
    Scene& scene = res.scene();
    bool underCanvas = false;
    for (Transform* t = res.transform().Parent(); t; t = t->Parent())
        underCanvas = underCanvas || t->gameObject().GetComponent<Canvas>() != nullptr;
    if (!underCanvas && !res.GetComponent<Canvas>()) {
        res.AddComponent<Canvas>().sortingOrder = style.sortingOrder;
        res.AddComponent<CanvasScaler>();
    }
    RectTransform* rt = res.GetComponent<RectTransform>();
    if (!rt) rt = &res.AddComponent<RectTransform>();
    rt->Stretch();

    Image& shade = res.AddComponent<Image>();
    shade.color = style.color;

    GameObject& stripe = scene.CreateObject("Stripe", &res.transform());
    RectTransform& srt = stripe.AddComponent<RectTransform>();
    srt.anchorMin = {0, 0.5f};
    srt.anchorMax = {1, 0.5f};
    srt.sizeDelta = {0, 10};
    stripe.AddComponent<Image>().color = style.accent;

    GameObject& title = scene.CreateObject("Title", &res.transform());
    RectTransform& trt = title.AddComponent<RectTransform>();
    trt.Place({0.5f, 0.5f}, {0, 60}, {600, 90});
    Text& text = title.AddComponent<Text>();
    text.text = "Flopyard";
    text.fontSize = 64;
    text.color = style.accent;
    text.raycastTarget = false;

    Animator& anim = res.AddComponent<Animator>();
    // The curtain opens and closes in the player's time, paused or not.
    anim.unscaledTime = true;
    anim.AddState("Open", MakeClip("Open", style.openSeconds, 1, 0, 0.5f, 1.1f));
    anim.AddState("Close", MakeClip("Close", style.closeSeconds, 0, 1, -0.1f, 0.5f));
    AnimationClip closed("Closed");
    closed.AddGraphicAlpha("", AnimationCurve::Constant(0, 0, 1));
    closed.AddGraphicAlpha("Title", AnimationCurve::Constant(0, 0, 1));
    closed.AddGraphicAlpha("Stripe", AnimationCurve::Constant(0, 0, 1));
    closed.AddTrack("Stripe", AnimationCurve::Constant(0, 0, 0.5f), SetBandHeight);
    anim.AddState("Closed", std::move(closed));
    anim.AddTransition("", "Start", "Close");
    anim.defaultState = style.defaultState;
    return anim;
}

}  // namespace fy
