// MenuBackdrop: the drops, and the bodies of what it drops with their looks
// (the sandbox's for its ball and banana).
#include "shell/menu_backdrop.h"

#include "common/trash.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/physics.h"
#include "platform/view/camera_fit.h"
#include "platform/view/shape_renderer.h"
#include "sandbox/props/prop_art.h"

namespace fy {

// Runs the menu's moving background: props fall on a timer, clouds drift, and the sun and clouds
// stay fixed to the top of the view as its shape changes. Start must record the cloud depths
// before its first FitView, which moves the clouds by them; Update then refits the view each frame
// before it drifts them. Drop and the opening loop both go through DropAt, which clones a random
// entry of props. The functions at the end build those props as templates.
void MenuBackdrop::Start() {
    // An orthographic size is half the view's height, hence the doubling. A cloud reference that
    // is empty still stores a 0 below, so cloudDepths_ keeps the same indexes as clouds.
    const float baseTop = viewBottom + 2 * baseSize;
    for (auto& c : clouds)
        cloudDepths_.push_back(c ? baseTop - c->transform().LocalPosition().y : 0.f);
    FitView();
    // A few things already on their way down, so the menu is never empty;
    // the lowest starts clear of the ridge (a dummy hangs 1.2 units down).
    for (int k = 0; k < openingDrops; ++k) DropAt(-1.f + 1.4f * static_cast<float>(k));
    InvokeRepeating("Drop", interval, interval);
}

// Does nothing without a main camera. The sun follows the top right corner in both directions, but
// a cloud has only its height set here, since its x belongs to Update.
void MenuBackdrop::FitView() {
    Camera* cam = Camera::Main(scene());
    if (!cam) return;
    FitCamera(*cam, {baseSize, minHalfWidth, viewBottom, 0});
    const float aspect = cam->Aspect();
    const float size = cam->orthographicSize;
    const Vec3 at = cam->transform().Position();
    const float top = viewBottom + 2 * size;
    if (GameObject* s = sun.get()) {
        Vec3 p = s->transform().Position();
        s->transform().SetPosition(
            {at.x + size * aspect - sunFromCorner.x, top - sunFromCorner.y, p.z});
    }
    // Checking both lengths skips a cloud added after Start, which has no recorded depth.
    for (size_t k = 0; k < clouds.size() && k < cloudDepths_.size(); ++k) {
        if (GameObject* c = clouds[k].get()) {
            Vec3 p = c->transform().Position();
            c->transform().SetPosition({p.x, top - cloudDepths_[k], p.z});
        }
    }
}

void MenuBackdrop::Update() {
    FitView();
    const Camera* cam = Camera::Main(scene());
    if (!cam) return;
    // Far enough past the edges that a whole cloud is out of sight.
    const float reach = cam->orthographicSize * cam->Aspect() + 3.f;
    const float cx = cam->transform().Position().x;
    const float dt = engine().deltaTime();
    for (size_t k = 0; k < clouds.size(); ++k) {
        GameObject* cloud = clouds[k].get();
        if (!cloud) continue;
        Vec3 p = cloud->transform().LocalPosition();
        // Each cloud is 35% of the base speed faster than the one before it, so the third moves at
        // 1.7 times cloudSpeed.
        p.x += cloudSpeed * (1.f + 0.35f * static_cast<float>(k)) * dt;
        // Only the right side is tested, so the wrap works for clouds drifting right, with a
        // positive cloudSpeed.
        if (p.x > cx + reach) p.x = cx - reach;
        cloud->transform().SetLocalPosition(p);
    }
}

void MenuBackdrop::Drop() {
    const Camera* cam = Camera::Main(scene());
    float top = cam ? cam->transform().Position().y + cam->orthographicSize : 5.f;
    DropAt(top + dropHeight);
}

// Drops one random prop at the given height, somewhere across the view. With no camera it assumes
// a half width of 8 around x 0; an empty list or an empty entry drops nothing and leaves the count
// alone.
void MenuBackdrop::DropAt(float height) {
    if (props.empty()) return;
    const Camera* cam = Camera::Main(scene());
    float halfW = cam ? cam->orthographicSize * cam->Aspect() : 8.f;
    float cx = cam ? cam->transform().Position().x : 0.f;
    Random& random = engine().random();
    // The floor keeps the range below from turning inside out when the margin is wider than half
    // the view.
    float reach = std::max(0.5f, halfW - sideMargin);
    const TemplateRef& t =
        props[static_cast<size_t>(random.Range(0, static_cast<int>(props.size())))];
    if (!t) return;
    Vec3 at{cx + random.Range(-reach, reach), height, 0};
    GameObject* g = scene().Instantiate(*t, at, random.Range(-180.f, 180.f), &transform());
    ++dropped;
    // A dummy's root has no body, so it gets no push or spin here and its parts simply fall from
    // the random angle.
    if (Rigidbody2D* body = g->GetComponent<Rigidbody2D>()) {
        body->SetAngularVelocity(random.Range(-240.f, 240.f));
        body->SetVelocity({random.Range(-1.5f, 1.5f), 0});
    }
}

void MenuBackdrop::Describe(Describer& d) {
    d.Field("interval", interval);
    d.Field("dropHeight", dropHeight);
    d.Field("sideMargin", sideMargin);
    d.Field("openingDrops", openingDrops);
    d.Field("dropped", dropped);
    d.Field("clouds", clouds);
    d.Field("cloudSpeed", cloudSpeed);
    d.Field("sun", sun);
    d.Field("sunFromCorner", sunFromCorner);
    d.Field("viewBottom", viewBottom);
    d.Field("baseSize", baseSize);
    d.Field("minHalfWidth", minHalfWidth);
    d.Action("Drop", this, &MenuBackdrop::Drop);
}

namespace {

constexpr int kPropSort = 5;

// Returns the new shape so that the caller can set its size or radius, which differ by shape.
ShapeRenderer& Look(GameObject& g, ShapeRenderer::Shape shape, Color fill, Color outline,
                    int sortOffset = 0) {
    return AddShape(g, shape, fill, kPropSort + sortOffset, outline, 0.05f);
}

// Two flat bars across the middle, one level and one upright, drawn over
// the crate's own shape: its planks.
void Cross(GameObject& g, Color colour, float length, float width) {
    for (Vec2 size : {Vec2{length, width}, Vec2{width, length}}) {
        ShapeRenderer& bar = Look(g, ShapeRenderer::Shape::Box, colour, colour, 1);
        bar.size = size;
        bar.outlineWidth = 0;
    }
}

// Returns the body so that Dummy can pin its hinges to the torso's.
Rigidbody2D& Body(GameObject& g, float massKg) {
    Rigidbody2D& b = g.AddComponent<Rigidbody2D>();
    b.mass = massKg;
    b.angularDrag = 0.2f;
    return b;
}

void Crate(GameObject& g) {
    Body(g, 4);
    g.AddComponent<BoxCollider2D>().size = {0.9f, 0.9f};
    Look(g, ShapeRenderer::Shape::RoundedBox, Color::Hex(0xf0a63a), Color::Hex(0x7a4a12)).size = {
        0.9f, 0.9f};
    Cross(g, Color::Hex(0xc97f22), 0.9f, 0.16f);
    // The crate now carries three shapes. This relies on GetComponent finding the first one added,
    // the box itself, so Look has to come before Cross.
    g.GetComponent<ShapeRenderer>()->cornerRadius = 0.08f;
    g.AddComponent<Trash>();
}

// The ball and the banana are the sandbox's own, drawn with its props' art.
void Ball(GameObject& g) {
    Body(g, 0.6f);
    CircleCollider2D& c = g.AddComponent<CircleCollider2D>();
    c.radius = props::kBasketballRadius;
    c.bounciness = 0.7f;
    props::DrawBasketball(g, kPropSort);
    g.AddComponent<Trash>();
}

void Melon(GameObject& g) {
    Body(g, 3);
    g.AddComponent<CircleCollider2D>().radius = 0.5f;
    Look(g, ShapeRenderer::Shape::Circle, Color::Hex(0x3fbf4f), Color::Hex(0x1d6b28)).radius = 0.5f;
    for (float x : {-0.25f, 0.f, 0.25f}) {
        ShapeRenderer& stripe =
            Look(g, ShapeRenderer::Shape::Capsule, Color::Hex(0x23913a), Color::Hex(0x23913a), 1);
        // The outer stripes are shorter because the circle is only about 0.87 high at x 0.25.
        stripe.size = {0.08f, x == 0.f ? 0.9f : 0.72f};
        stripe.offset = {x, 0};
        stripe.outlineWidth = 0;
    }
    g.AddComponent<Trash>();
}

void Banana(GameObject& g) {
    Body(g, 0.5f);
    for (const auto& piece : props::BananaPieces())
        g.AddComponent<PolygonCollider2D>().points = piece;
    props::DrawBanana(g, kPropSort);
    g.AddComponent<Trash>();
}

// A limp dummy: torso, head and four limbs pinned with hinges. The root
// carries no body, so each part's body moves on its own beneath it.
void Dummy(GameObject& root) {
    const Color skin = Color::Hex(0xffd2a8), shirt = Color::Hex(0x3d8bff),
                pants = Color::Hex(0x2b3a67);
    const Color edge = Color::Hex(0x1b2340);
    Scene& scene = root.scene();
    root.AddComponent<Trash>();
    GameObject& torso = scene.CreateObject("Torso", &root.transform());
    Rigidbody2D& torsoBody = Body(torso, 3);
    torso.AddComponent<CapsuleCollider2D>().size = {0.5f, 0.9f};
    Look(torso, ShapeRenderer::Shape::Capsule, shirt, edge, 1).size = {0.5f, 0.9f};
    // Torso units serve as the root's local units too, because the torso sits at the root's
    // origin.
    struct Part {
        const char* name;
        Vec2 at;       // centre, torso units
        Vec2 size;     // capsule, or circle when x == y
        Vec2 pin;      // hinge point, torso units
        float lo, hi;  // degrees
        Color colour;
        int sort;
    };
    // The torso draws at offset 1, so the left limbs at 0 pass behind it and the right ones at 3
    // in front. The legs reach down to -0.78 - 0.36 = -1.14, which the opening drops in Start
    // allow for.
    const Part parts[] = {
        {"Head", {0, 0.72f}, {0.44f, 0.44f}, {0, 0.48f}, -30, 30, skin, 2},
        {"ArmL", {-0.36f, 0.1f}, {0.18f, 0.62f}, {-0.3f, 0.36f}, -120, 120, skin, 0},
        {"ArmR", {0.36f, 0.1f}, {0.18f, 0.62f}, {0.3f, 0.36f}, -120, 120, skin, 3},
        {"LegL", {-0.13f, -0.78f}, {0.22f, 0.72f}, {-0.13f, -0.42f}, -60, 90, pants, 0},
        {"LegR", {0.13f, -0.78f}, {0.22f, 0.72f}, {0.13f, -0.42f}, -90, 60, pants, 3},
    };
    for (const Part& p : parts) {
        GameObject& g = scene.CreateObject(p.name, &root.transform());
        g.transform().SetLocalPosition({p.at.x, p.at.y, 0});
        // Equal sides mark the head, the one round part, which weighs 1 against 0.6 for a limb.
        Body(g, p.size.x == p.size.y ? 1.f : 0.6f);
        if (p.size.x == p.size.y) {
            g.AddComponent<CircleCollider2D>().radius = p.size.x * 0.5f;
            Look(g, ShapeRenderer::Shape::Circle, p.colour, edge, p.sort).radius = p.size.x * 0.5f;
        } else {
            g.AddComponent<CapsuleCollider2D>().size = p.size;
            Look(g, ShapeRenderer::Shape::Capsule, p.colour, edge, p.sort).size = p.size;
        }
        HingeJoint2D& hinge = g.AddComponent<HingeJoint2D>();
        hinge.SetConnectedBody(&torsoBody);
        // The anchor is in the part's own frame, so its centre is taken off: the head's pin at
        // 0.48 with its centre at 0.72 gives -0.24, just under the head.
        hinge.anchor = p.pin - p.at;
        hinge.useLimits = true;
        hinge.lowerAngle = p.lo;
        hinge.upperAngle = p.hi;
    }
}

}  // namespace

// The dummy is listed twice on purpose of odds: an even pick among the six entries gives one a
// third of the time.
std::vector<TemplateRef> MenuPropTemplates() {
    return {MakeTemplate("Crate", Crate), MakeTemplate("Ball", Ball),
            MakeTemplate("Melon", Melon), MakeTemplate("Banana", Banana),
            MakeTemplate("Dummy", Dummy), MakeTemplate("Dummy", Dummy)};
}

}  // namespace fy
