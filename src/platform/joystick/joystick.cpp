// The on-screen joystick and its builder.
#include "platform/joystick/joystick.h"

#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace fy {

// Turns a pointer's drag or the direction keys into one stick value and keeps the knob drawn to
// match. A press stores its pointer id and goes through Follow, which sets value and knob
// together; later drags and the release count only for that id. With no pointer holding, reads
// take the keys afresh, while Update puts the knob where they point or eases it back to the
// centre. BuildJoystick assembles the objects and links the knob.
Vec2 Joystick::KeyInput() const {
    if (!keys || !gameObject().ActiveInHierarchy()) return {};
    const InputSnapshot& in = engine().input();
    auto axis = [&](Key minus1, Key minus2, Key plus1, Key plus2) {
        // Each side counts 0 or 1 however many of its keys are down, so Left with D gives 1 - 1 =
        // 0.
        return static_cast<float>(in.GetKey(plus1) || in.GetKey(plus2)) -
               static_cast<float>(in.GetKey(minus1) || in.GetKey(minus2));
    };
    Vec2 v{axis(Key::Left, Key::A, Key::Right, Key::D), axis(Key::Down, Key::S, Key::Up, Key::W)};
    return v.x != 0 && v.y != 0 ? v * 0.70710678f : v;
}

Vec2 Joystick::RawInput() const {
    return held_ ? input_ : KeyInput();
}

// The dead zone is tested on the whole stick's length, not on this axis: at 0.1, a stick of (0.05,
// 0.9) still reads 0.05 here. Values outside it are not rescaled.
float Joystick::Horizontal() const {
    Vec2 v = RawInput();
    return v.Magnitude() < deadZone ? 0.f : v.x;
}

float Joystick::Vertical() const {
    Vec2 v = RawInput();
    return v.Magnitude() < deadZone ? 0.f : v.y;
}

void Joystick::Follow(Vec2 screenPoint) {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Vec2 corners[4];
    rt->ScreenCorners(corners);
    float radius = (corners[1] - corners[0]).Magnitude() * 0.5f * handleRange;
    // A base squeezed to nothing would divide by zero below; the stick keeps its last value
    // instead.
    if (radius < 1e-3f) return;
    Vec2 offset = (screenPoint - rt->ScreenCenter()) / radius;
    // Only points beyond the radius are pulled in: with a radius of 100 pixels, 50 to the right
    // reads 0.5 and 300 reads 1.
    if (offset.SqrMagnitude() > 1) offset = offset.Normalized();
    input_ = offset;
    knobShown_ = offset;
    PlaceKnob(offset);
}

void Joystick::PlaceKnob(Vec2 unitOffset) {
    RectTransform* k = knob.get();
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!k || !rt) return;
    // The knob is laid out in reference units inside the base.
    float s = rt->ScaleFactor();
    // Screen pixels are divided by the scale to get reference units: a base 400 pixels wide at
    // scale 2 with handleRange 1 gives a travel of 100.
    float radius = rt->ScreenRect().Size().x * 0.5f * handleRange / (s > 0 ? s : 1.f);
    k->anchoredPosition = unitOffset * radius;
}

// Leaves knobShown_ alone, so that Update can spring the knob back from where it was.
void Joystick::Release() {
    held_ = false;
    input_ = {};
}

void Joystick::Update() {
    if (held_) return;
    if (Vec2 k = KeyInput(); k != Vec2{}) {
        knobShown_ = k;
        PlaceKnob(k);
        return;
    }
    if (knobShown_ == Vec2{}) return;
    // The step is a share of full travel: a 0.02 s frame with springSeconds 0.08 moves 0.25, four
    // frames from the rim. A spring time of zero or less makes it the full travel at once.
    float step = springSeconds > 0 ? engine().unscaledDeltaTime() / springSeconds : 1.f;
    float m = knobShown_.Magnitude();
    knobShown_ = m <= step ? Vec2{} : knobShown_ * ((m - step) / m);
    PlaceKnob(knobShown_);
}

// Hiding centres the knob at once instead of springing, so it does not reappear off centre.
void Joystick::OnActiveChanged(bool active) {
    if (active) return;
    Release();
    knobShown_ = {};
    PlaceKnob(knobShown_);
}

// A press while another pointer holds the stick takes it over; the earlier pointer's drags and
// release are then ignored.
void Joystick::OnPointerDown(const PointerEvent& e) {
    held_ = true;
    pointer_ = e.pointerId;
    Follow(e.position);
}

void Joystick::OnPointerDrag(const PointerEvent& e) {
    if (held_ && e.pointerId == pointer_) Follow(e.position);
}

void Joystick::OnPointerUp(const PointerEvent& e, bool cancelled) {
    (void)cancelled;
    if (held_ && e.pointerId == pointer_) Release();
}

void Joystick::Describe(Describer& d) {
    d.Field("deadZone", deadZone);
    d.Field("handleRange", handleRange);
    float h = Horizontal(), v = Vertical();
    d.Field("Horizontal", h);
    d.Field("Vertical", v);
}

namespace {

// A band between two radii of the unit box, as quads that only share edges
// (so a see-through colour shows no seams).
void Ring(DrawList& list, const PictureFrame& f, float inner, float outer, Color c) {
    constexpr int kSegments = 48;
    static thread_local std::vector<Vec2> quad(4);
    for (int k = 0; k < kSegments; ++k) {
        // One piece's end angle comes from the same expression as the next one's start, so
        // neighbours share identical corners.
        float a0 = 2 * mathf::Pi * static_cast<float>(k) / kSegments;
        float a1 = 2 * mathf::Pi * static_cast<float>(k + 1) / kSegments;
        Vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
        quad[0] = d0 * inner;
        quad[1] = d0 * outer;
        quad[2] = d1 * outer;
        quad[3] = d1 * inner;
        f.Polygon(list, quad, c);
    }
}

}  // namespace

Joystick& BuildJoystick(GameObject& parentUi, const JoystickLook& look) {
    Scene& scene = parentUi.scene();
    GameObject& base = scene.CreateObject(look.name, &parentUi.transform());
    RectTransform& rt = base.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = look.anchor;
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = look.position;
    rt.sizeDelta = {look.size, look.size};
    // The picture draws the base's fill too: an image's colour also dims
    // its picture, and the rims must stay strong over a faint fill.
    Image& img = base.AddComponent<Image>();
    img.color = Color::White();
    img.drawBackground = false;
    img.cornerRadius = look.size * 0.5f;
    // Copied because the drawing function outlives this call, and look may be a temporary.
    const Color fill = look.baseColor, ring = look.ringColor, outline = look.outlineColor;
    img.picture = [fill, ring, outline](DrawList& list, const PictureFrame& f) {
        // The dark rim on the edge, the light ring inside it, and four small
        // arrow heads, light on a dark edge.
        f.Circle(list, {0, 0}, 0.5f, fill);
        Ring(list, f, 0.47f, 0.5f, outline);
        Ring(list, f, 0.44f, 0.47f, ring);
        for (int k = 0; k < 4; ++k) {
            float a = static_cast<float>(k) * mathf::Pi * 0.5f;
            Vec2 dir{std::cos(a), std::sin(a)}, side{-dir.y, dir.x};
            f.Triangle(list, dir * 0.42f, dir * 0.33f + side * 0.07f, dir * 0.33f - side * 0.07f,
                       outline);
            f.Triangle(list, dir * 0.405f, dir * 0.345f + side * 0.045f,
                       dir * 0.345f - side * 0.045f, ring);
        }
    };
    // The stick exists before its knob; until the link is set below, PlaceKnob finds no knob and
    // does nothing.
    Joystick& stick = base.AddComponent<Joystick>();

    GameObject& knobObject = scene.CreateObject("Knob", &base.transform());
    RectTransform& krt = knobObject.AddComponent<RectTransform>();
    krt.sizeDelta = {look.knobSize, look.knobSize};
    Image& knobImage = knobObject.AddComponent<Image>();
    knobImage.color = look.knobColor;
    knobImage.cornerRadius = look.knobSize * 0.5f;
    knobImage.picture = [outline](DrawList& list, const PictureFrame& f) {
        Ring(list, f, 0.43f, 0.5f, outline);
    };
    stick.knob = &krt;
    return stick;
}

}  // namespace fy
