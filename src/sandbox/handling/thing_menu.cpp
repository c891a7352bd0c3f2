// ThingMenu: the presses that open and close it, its place beside the
// thing, and its items.
#include "sandbox/handling/thing_menu.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ads/ad_client.h"
#include "platform/audio/audio_system.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/physics.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/view/shape_renderer.h"
#include "sandbox/handling/drag_player.h"
#include "sandbox/handling/zoom_pan.h"
#include "sandbox/spawn/spawn_menu_ui.h"
#include "sandbox/tools/frozen.h"
#include "sandbox/tools/yard_snapshot.h"
#include "sandbox/tools/yard_tools.h"

namespace fy {

Ref<ThingMenu> ThingMenu::instance;

namespace {

bool Finite(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Every body of `thing` at rest where it is.
void Still(GameObject& thing) {
    for (Rigidbody2D* b : thing.GetComponentsInChildren<Rigidbody2D>()) {
        b->SetVelocity({0, 0});
        b->SetAngularVelocity(0);
    }
}

// The camera's map from the world plane to the screen as one matrix.
Affine ScreenMapOf(const Camera& cam) {
    const Vec3 o = cam.WorldToScreenPoint({0, 0, 0});
    const Vec3 x = cam.WorldToScreenPoint({1, 0, 0});
    const Vec3 y = cam.WorldToScreenPoint({0, 1, 0});
    Affine m;
    m.a = x.x - o.x;
    m.b = x.y - o.y;
    m.c = y.x - o.x;
    m.d = y.y - o.y;
    m.tx = o.x;
    m.ty = o.y;
    return m;
}

// The sandbox's top row of buttons (a margin, the buttons, a gap), which
// the menu leaves clear, reference units.
constexpr float kTopRowUnits = 16 + 84 + 12;

using Box = ThingMenu::Box;
using Side = ThingMenu::Side;

float Clamp(float v, float lo, float hi) {
    // A room narrower than the menu keeps it at the room's start.
    return hi < lo ? lo : std::min(std::max(v, lo), hi);
}

// The menu's box on `side` of the thing, and whether it lies in the room.
bool BoxOn(Side side, Box thing, Box room, Vec2 column, Vec2 row, float gap, Box& out) {
    const Vec2 centre = (thing.min + thing.max) * 0.5f;
    Vec2 at;
    Vec2 size = side == Side::Right || side == Side::Left ? column : row;
    switch (side) {
        case Side::Right:
            at = {thing.max.x + gap, centre.y - size.y * 0.5f};
            break;
        case Side::Left:
            at = {thing.min.x - gap - size.x, centre.y - size.y * 0.5f};
            break;
        case Side::Above:
            at = {centre.x - size.x * 0.5f, thing.max.y + gap};
            break;
        case Side::Below:
            at = {centre.x - size.x * 0.5f, thing.min.y - gap - size.y};
            break;
    }
    // Along the side it slides to stay in the room; across it, it must fit.
    const bool across = side == Side::Right || side == Side::Left;
    if (across)
        at.y = Clamp(at.y, room.min.y, room.max.y - size.y);
    else
        at.x = Clamp(at.x, room.min.x, room.max.x - size.x);
    out = {at, at + size};
    const float eps = 1e-3f;
    return out.min.x >= room.min.x - eps && out.max.x <= room.max.x + eps &&
           out.min.y >= room.min.y - eps && out.max.y <= room.max.y + eps;
}

// How much room the side leaves for the menu's depth: what is left of the
// room past the thing and the gap, less the menu (negative: short by that).
float Spare(Side side, Box thing, Box room, Vec2 column, Vec2 row, float gap) {
    switch (side) {
        case Side::Right:
            return room.max.x - thing.max.x - gap - column.x;
        case Side::Left:
            return thing.min.x - gap - column.x - room.min.x;
        case Side::Above:
            return room.max.y - thing.max.y - gap - row.y;
        case Side::Below:
            return thing.min.y - gap - row.y - room.min.y;
    }
    return 0;
}

}  // namespace

ThingMenu::Placement ThingMenu::Place(Box thing, Box room, Vec2 column, Vec2 row, float gap,
                                      const Side* prefer) {
    const Side order[] = {Side::Right, Side::Left, Side::Above, Side::Below};
    Placement p;
    if (prefer && BoxOn(*prefer, thing, room, column, row, gap, p.box)) {
        p.side = *prefer;
        return p;
    }
    for (Side s : order)
        if (BoxOn(s, thing, room, column, row, gap, p.box)) {
            p.side = s;
            return p;
        }
    // Nowhere clear of the thing: the side with most room, inside the room.
    Side best = Side::Right;
    float most = -std::numeric_limits<float>::infinity();
    for (Side s : order)
        if (const float spare = Spare(s, thing, room, column, row, gap); spare > most) {
            most = spare;
            best = s;
        }
    BoxOn(best, thing, room, column, row, gap, p.box);
    const Vec2 size = p.box.max - p.box.min;
    const Vec2 at{Clamp(p.box.min.x, room.min.x, room.max.x - size.x),
                  Clamp(p.box.min.y, room.min.y, room.max.y - size.y)};
    p.box = {at, at + size};
    p.side = best;
    p.fits = false;
    return p;
}

void ThingMenu::Start() {
    instance = this;
}

float ThingMenu::PixelsPerPoint() const {
    const ScreenInfo& s = engine().screen();
    return AdClient::Density(s.width, s.height);
}

GameObject* ThingMenu::ThingAt(Vec2 screen) const {
    const Camera* cam = Camera::Main(scene());
    if (!cam || !Finite(screen)) return nullptr;
    // The body the hand would pick there: the same cast.
    const Ray ray = cam->ScreenPointToRay(screen);
    const RaycastHit2D hit =
        Physics2D::Raycast({ray.origin.x, ray.origin.y}, {ray.direction.x, ray.direction.y});
    if (!hit || !hit.collider) return nullptr;
    return ThingOf(&hit.collider->gameObject());
}

bool ThingMenu::OverMenu(Vec2 screen) const {
    if (!open_ || !panel || !panel->ActiveInHierarchy()) return false;
    const RectTransform* rt = panel->GetComponent<RectTransform>();
    return rt && rt->ContainsScreenPoint(screen);
}

bool ThingMenu::OverInterface(Vec2 screen) const {
    const EventSystem* events = EventSystem::Current();
    return events && events->IsPointerOverUI(screen);
}

bool ThingMenu::ScreenBounds(const GameObject& thing, Box& out) const {
    const Camera* cam = Camera::Main(scene());
    if (!cam || !thing.ActiveInHierarchy()) return false;
    const Affine toScreen = ScreenMapOf(*cam);
    const DrawPoses& poses = engine().drawPoses();
    const float inf = std::numeric_limits<float>::infinity();
    Vec2 lo{inf, inf}, hi{-inf, -inf};
    for (ShapeRenderer* s : thing.GetComponentsInChildren<ShapeRenderer>()) {
        if (!s->enabled || !s->gameObject().ActiveInHierarchy()) continue;
        s->ExtendBounds(toScreen * poses.DrawMatrix(s->transform()), lo, hi);
    }
    if (!(lo.x <= hi.x && lo.y <= hi.y) || !Finite(lo) || !Finite(hi)) return false;
    out = {lo, hi};
    return true;
}

ThingMenu::Box ThingMenu::MenuBox() const {
    const RectTransform* rt = panel ? panel->GetComponent<RectTransform>() : nullptr;
    if (!rt) return {};
    Vec2 c[4];
    rt->ScreenCorners(c);
    Box b{c[0], c[0]};
    for (Vec2 p : c) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

void ThingMenu::Update() {
    ClosingPresses();
    if (engine().app().platform == Platform::Android)
        WatchFinger();
    else
        WatchRightClick();
}

void ThingMenu::ClosingPresses() {
    if (!open_) return;
    const InputSnapshot& in = engine().input();
    bool elsewhere = false;
    if (in.mousePresent)
        for (int b : {kMouseLeft, kMouseRight, kMouseMiddle})
            if (in.GetMouseButtonDown(b) && !OverMenu(in.mousePosition)) elsewhere = true;
    for (const Touch& t : in.touches)
        if (t.phase == TouchPhase::Began && !OverMenu(t.position)) elsewhere = true;
    if (elsewhere) Close();
}

void ThingMenu::WatchFinger() {
    const InputSnapshot& in = engine().input();
    const Touch* t = in.GetTouch(0);
    if (pressing_) {
        // A second finger (a pinch, the joystick beside a held gun), a lift
        // or a stray past the slop is no long press.
        const float slop = kSlopPoints * PixelsPerPoint();
        const bool held = t && t->fingerId == finger_ && in.touchCount() == 1 &&
                          t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled &&
                          Finite(t->position) && Distance(t->position, pressAt_) <= slop;
        GameObject* thing = pressThing_.get();
        if (!held || !thing) {
            pressing_ = false;
        } else if (engine().realTimeExact() - pressTime_ >= kLongPressSeconds - 1e-6) {
            pressing_ = false;
            TakeThePress();
            Open(*thing);
        }
    }
    if (pressing_ || !t || t->phase != TouchPhase::Began || in.touchCount() != 1) return;
    if (!Finite(t->position) || OverInterface(t->position)) return;
    GameObject* thing = ThingAt(t->position);
    if (!thing) return;
    pressing_ = true;
    finger_ = t->fingerId;
    pressAt_ = t->position;
    pressTime_ = engine().realTimeExact();
    pressThing_ = thing;
}

void ThingMenu::WatchRightClick() {
    const InputSnapshot& in = engine().input();
    if (!in.mousePresent || !in.GetMouseButtonDown(kMouseRight)) return;
    const Vec2 at = in.mousePosition;
    if (!Finite(at) || OverInterface(at)) return;
    if (GameObject* thing = ThingAt(at)) {
        TakeThePress();
        Open(*thing);
    }
}

void ThingMenu::TakeThePress() {
    if (DragPlayer* hand = DragPlayer::instance.get())
        if (Rigidbody2D* held = hand->LetGo()) {
            // What was carried stays where it is, the whole thing at rest
            // (a body of no thing alone).
            if (GameObject* carried = ThingOf(&held->gameObject())) {
                Still(*carried);
            } else {
                held->SetVelocity({0, 0});
                held->SetAngularVelocity(0);
            }
        }
    // The rest of the press does not pan either.
    if (ZoomPan* zoom = ZoomPan::instance.get(); zoom && zoom->isTouching()) zoom->CancelCamera();
}

void ThingMenu::Open(GameObject& thing) {
    if (!panel) return;
    target_ = &thing;
    open_ = true;
    panel->SetActive(true);
    ShowItems();
    // A fresh menu chooses its side afresh.
    fresh_ = true;
    Layout();
    if (const EventSystem* events = EventSystem::Current())
        if (events->clickSound())
            if (AudioSystem* audio = engine().Get<AudioSystem>()) audio->Play(events->clickSound(), 0.4f);
}

void ThingMenu::Close() {
    open_ = false;
    target_.reset();
    if (panel) panel->SetActive(false);
}

void ThingMenu::ShowItems() {
    GameObject* thing = target_.get();
    const bool frozen = thing && thing->GetComponent<Frozen>();
    if (freezeItem) freezeItem->SetActive(!frozen);
    if (unfreezeItem) unfreezeItem->SetActive(frozen);
}

void ThingMenu::LateUpdate() {
    if (!open_) return;
    if (!target_ || !target_->ActiveInHierarchy()) {
        Close();
        return;
    }
    ShowItems();
    Layout();
}

void ThingMenu::Layout() {
    GameObject* thing = target_.get();
    RectTransform* rt = panel ? panel->GetComponent<RectTransform>() : nullptr;
    if (!thing || !rt) return;
    const float scale = rt->ScaleFactor();
    if (!(scale > 0)) return;
    const float pt = PixelsPerPoint();
    // The items' side in reference units: never under kItemPoints.
    const float item = std::max(kItemUnits, kItemPoints * pt / scale);
    const float step = kItemStepUnits, margin = kPanelMarginUnits;
    const Vec2 column{item + 2 * margin, 3 * item + 2 * step + 2 * margin};
    const Vec2 row{column.y, column.x};
    const ScreenInfo& s = engine().screen();
    const float edge = kEdgePoints * pt;
    // The room: the screen inside a margin, above the banner's strip and
    // below the top row of buttons.
    Box room{{edge, kBannerReserve * scale + edge},
             {static_cast<float>(s.width) - edge,
              static_cast<float>(s.height) - kTopRowUnits * scale - edge}};
    Box box;
    if (!ScreenBounds(*thing, box)) {
        const Vec3 at = thing->transform().Position();
        const Camera* cam = Camera::Main(scene());
        const Vec2 p = cam ? cam->WorldToScreenPoint(at).xy() : Vec2{};
        box = {p, p};
    }
    const Placement place =
        Place(box, room, column * scale, row * scale, kGapPoints * pt, fresh_ ? nullptr : &side_);
    side_ = place.side;
    fresh_ = false;
    const bool upright = side_ == Side::Right || side_ == Side::Left;
    const Vec2 size = upright ? column : row;
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = place.box.min * (1 / scale);
    rt->sizeDelta = size;
    // The shown items in order, from the top (upright) or the left.
    GameObject* items[] = {freezeItem && freezeItem->ActiveSelf() ? freezeItem.get()
                                                                   : unfreezeItem.get(),
                           duplicateItem.get(), deleteItem.get()};
    for (int k = 0; k < 3; ++k) {
        GameObject* it = items[k];
        RectTransform* irt = it ? it->GetComponent<RectTransform>() : nullptr;
        if (!irt) continue;
        const float along = margin + static_cast<float>(k) * (item + step);
        irt->anchorMin = irt->anchorMax = irt->pivot = {0, 1};
        irt->anchoredPosition = upright ? Vec2{margin, -along} : Vec2{along, -margin};
        irt->sizeDelta = {item, item};
    }
    // The tail from the edge that faces the thing toward its middle.
    const Vec2 centre = (box.min + box.max) * 0.5f;
    const Box m = place.box;
    const Vec2 msize = m.max - m.min;
    const float reach = upright ? (centre.y - m.min.y) / msize.y : (centre.x - m.min.x) / msize.x;
    // Kept off the rounded corners.
    const float corner = 22 * scale / (upright ? msize.y : msize.x);
    tailAlong_ = Clamp(reach - 0.5f, -0.5f + corner + 0.05f, 0.5f - corner - 0.05f);
    tailLength_ = place.fits ? std::min(kTailPoints * pt, kGapPoints * pt * 0.8f) : 0;
}

namespace {

// The thing an item acts on, and the tools it acts with; null without
// either (the thing gone, a scene without the tools).
YardTools* ToolsFor(const ThingMenu& menu, GameObject*& thing) {
    thing = menu.Target();
    return thing ? YardTools::instance.get() : nullptr;
}

}  // namespace

void ThingMenu::Freeze() {
    GameObject* thing = nullptr;
    if (YardTools* tools = ToolsFor(*this, thing)) tools->Freeze(thing);
    Close();
}

void ThingMenu::Unfreeze() {
    GameObject* thing = nullptr;
    if (YardTools* tools = ToolsFor(*this, thing)) tools->Unfreeze(thing);
    Close();
}

void ThingMenu::Duplicate() {
    GameObject* thing = nullptr;
    if (YardTools* tools = ToolsFor(*this, thing)) tools->Duplicate(thing);
    Close();
}

void ThingMenu::Delete() {
    GameObject* thing = nullptr;
    if (YardTools* tools = ToolsFor(*this, thing)) tools->Delete(thing);
    Close();
}

void ThingMenu::Describe(Describer& d) {
    d.Field("open", open_);
    d.Field("target", target_);
    d.Field("side", side_);
    d.Action("Freeze", this, &ThingMenu::Freeze);
    d.Action("Unfreeze", this, &ThingMenu::Unfreeze);
    d.Action("Duplicate", this, &ThingMenu::Duplicate);
    d.Action("Delete", this, &ThingMenu::Delete);
    d.Action("Close", this, &ThingMenu::Close);
}

}  // namespace fy
