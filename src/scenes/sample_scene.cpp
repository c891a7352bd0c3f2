// The sandbox scene "SampleScene": a yard under a pale sky with a ground and
// two side walls, and the country beyond them as far as the camera may go;
// the camera with the spawn point a little above the centre of its view,
// the drag and camera controllers and the drag anchor; the container of
// everything spawned, the transition "Res", the advertising controller, the
// sandbox controller with every template, and its menu.
#include "common/sounds.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine_all.h"
#include "platform/joystick/joystick.h"
#include "platform/view/camera_fit.h"
#include "sandbox/handling/drag_player.h"
#include "sandbox/handling/thing_menu.h"
#include "sandbox/handling/zoom_pan.h"
#include "sandbox/props/look.h"
#include "sandbox/props/templates.h"
#include "sandbox/spawn/catalogue.h"
#include "sandbox/spawn/spawn_height.h"
#include "sandbox/spawn/spawn_menu_ui.h"
#include "sandbox/spawn/ui_stuff.h"
#include "sandbox/weapons/rotate_obj.h"
#include "scenes/register.h"
#include "shell/ads_man.h"
#include "shell/transition_curtain.h"

namespace fy {
namespace {

using namespace look;

// The view: on a landscape screen 12 units tall, centred 4 units above the
// ground's top, with the side walls just inside its edges. A tall screen
// sees more of the yard's width, up to 7.5 units either side, but never a
// view more than 24 units tall: a figure standing 2.76 tall is then at
// least a ninth of the screen's height (a phone of 19.5 by 9 held upright
// sees 11 units of the yard's middle, from 4 below the ground's top to 20
// above it). Every shape keeps the same share of ground at the bottom,
// where the banner lies.
constexpr float kViewSize = 6;           // orthographic half height, world units
constexpr float kGroundShare = 1.f / 6;  // of the view's height: ground below the ground's top
constexpr float kMinHalfWidth = 7.5f;    // world units either side of the centre
constexpr float kMaxViewSize = 12;       // orthographic half height on the tallest screens
constexpr float kCameraDepth = -10;
constexpr float kWallX = 10.9f;       // centre of each side wall; inner faces at +-10.4
constexpr int kBackdropOrder = -100;  // behind everything that moves
// The spawn point sits this far above the middle of the view (world units).
// A figure standing on the ground reaches 2.76 up (its head's stem); one
// spawned at the middle of a landscape view, 4 up, would have its soles at
// 2.3, inside the head of one standing beneath it, and be pushed out of it
// sideways, tangled. From 2 higher it drops clear onto the figures below
// and slides off among them.
constexpr float kSpawnRise = 2;
// On a tall screen the middle of the view is high in the sky (8 units up
// on a phone held upright), and a figure spawned 2 above it fell 1.5 s.
// There the spawn point sits 4.4 above the ground's top instead, low in the
// view: a figure's soles start 2.68 up, just over a standing one's skull
// (2.64), and it lands in about 0.7 s; the props, with less of them below
// the point, in about 0.9 s. Six figures spawned a second apart still end
// on their feet; pressed faster they land on each other harder to sort out
// than from higher up (about half stand against two thirds from 6 up, as
// from anywhere between 4.1 and 4.6).
constexpr float kTallSpawnHeight = 4.4f;

// The world rectangle the camera controller keeps the view inside. The
// widest view it allows (orthographic size 20 on a 19.5:9 screen) is 86.7
// units across and the tallest (size 20) 40 units high, so the rectangle is
// a little larger than both: no allowed zoom sees past it, and it is pinned
// to one side by none. Everything in it is drawn: the sky up to its top, the
// country beyond the walls to its sides, the ground down to its bottom.
constexpr float kBoundMinX = -45, kBoundMaxX = 45;
constexpr float kBoundMinY = -8, kBoundMaxY = 34;
constexpr float kSceneryHalfWidth = 48;  // drawn a little past the rectangle
// The clamp places the view by its extents before it brings the size back
// into 5..20, so the frame in which a wheel zooms out past 20 is drawn at 20
// from where a view twice as large would stand: up to 85 units out to a
// side, 52 up and 26 down. Sky, hills and ground reach that far, plainly,
// so that one frame shows no bare background either.
constexpr float kOvershootHalfWidth = 90;
constexpr float kOvershootTop = 56, kOvershootBottom = -28;
constexpr float kGroundDepth = 12;  // the ground's top is at 0
constexpr float kWallTop = kBoundMaxY + 2;

void StaticBlock(GameObject& g, Vec2 size) {
    g.tag = "Walls";
    g.AddComponent<Rigidbody2D>().bodyType = Rigidbody2D::BodyType::Static;
    BoxCollider(g, size).friction = 0.7f;
}

void Cloud(GameObject& sky, Vec2 c, float scale) {
    const Color white = Color::Hex(0xf4fbff);
    const int order = kBackdropOrder + 1;
    Disc(sky, 0.7f * scale, c, white, order, false);
    Disc(sky, 0.9f * scale, c + Vec2{0.8f, 0.25f} * scale, white, order, false);
    Disc(sky, 0.6f * scale, c + Vec2{1.7f, 0} * scale, white, order, false);
    Box(sky, Vec2{2.4f, 0.6f} * scale, c + Vec2{0.8f, -0.38f} * scale, white, order, 0.4f * scale,
        false);
}

void Tree(GameObject& country, float x, float height) {
    const int order = kBackdropOrder + 4;
    Box(country, {0.35f, height}, {x, height * 0.5f}, Color::Hex(0x7a5236), order, 0, false);
    Disc(country, height * 0.42f, {x, height}, Color::Hex(0x5aa469), order + 1, false);
    Disc(country, height * 0.3f, {x - height * 0.3f, height * 0.82f}, Color::Hex(0x4f9a5e),
         order + 1, false);
}

void BuildBackdrop(Scene& s) {
    GameObject& sky = s.CreateObject("Background");
    // The sky in bands, palest at the horizon, deepest at the rectangle's top.
    const float bandTops[] = {6, 12, 19, 26, kOvershootTop};
    const uint32_t bandColours[] = {0xcdeefb, 0xb7e3f8, 0xa2d8f4, 0x8ccdf0, 0x78c1eb};
    float bottom = -1;
    for (int k = 0; k < 5; ++k) {
        const float top = bandTops[k];
        Box(sky, {2 * kOvershootHalfWidth, top - bottom}, {0, (top + bottom) * 0.5f},
            Color::Hex(bandColours[k]), kBackdropOrder - 5, 0, false);
        bottom = top;
    }
    Disc(sky, 1.2f, {7.2f, 8.2f}, Color::Hex(0xfff1b5), kBackdropOrder, false);  // the sun
    // Two clouds over the yard where the view opens, then a loose field of
    // them up to the rectangle's top, so a close view of the high sky
    // still has one in it.
    Cloud(sky, {-7.5f, 7.6f}, 1);
    Cloud(sky, {1, 8.6f}, 1);
    for (int row = 0; row < 4; ++row) {
        const float y = 13 + 6 * static_cast<float>(row);
        const float shift = row % 2 == 0 ? 0.f : 6.5f;
        for (float x = -46 + shift; x < kSceneryHalfWidth; x += 13) {
            // A fixed jitter from the place, so the field is not a grid.
            const float j = std::sin(x * 12.9898f + y * 78.233f) * 43758.5453f;
            const float u = j - std::floor(j);
            Cloud(sky, {x + 3 * u, y + 1.5f * u}, 0.9f + 0.8f * u);
        }
    }
    // Far hills, then nearer ones, kept low so things stand out against sky.
    const float w = kSceneryHalfWidth, far = kOvershootHalfWidth;
    Poly(sky,
         {{-far, 0},
          {-far, 3.2f},
          {-w, 2.8f},
          {-40, 4.2f},
          {-31, 2.4f},
          {-22, 3.4f},
          {-11, 1.7f},
          {-3, 3.8f},
          {6, 1.9f},
          {14, 3.6f},
          {26, 2.2f},
          {36, 4.6f},
          {w, 2.6f},
          {far, 3.4f},
          {far, 0}},
         Color::Hex(0xb7dfc1), kBackdropOrder + 2, false);
    Poly(sky,
         {{-far, 0},
          {-far, 1.4f},
          {-w, 1.6f},
          {-37, 1.9f},
          {-24, 1.5f},
          {-14, 0.8f},
          {-6, 2},
          {3, 0.9f},
          {11, 1.8f},
          {22, 0.8f},
          {33, 2.1f},
          {w, 1.2f},
          {far, 1.8f},
          {far, 0}},
         Color::Hex(0x95cfa4), kBackdropOrder + 3, false);
    // Trees out in the country, beyond the walls.
    GameObject& country = s.CreateObject("Country");
    for (float side : {-1.f, 1.f})
        for (Vec2 t :
             {Vec2{14, 2.2f}, Vec2{19.5f, 3}, Vec2{27, 2.5f}, Vec2{35, 3.4f}, Vec2{43, 2.7f}})
            Tree(country, side * t.x, t.y);
}

void BuildYard(Scene& s) {
    GameObject& ground = s.CreateObject("Ground");
    ground.transform().SetLocalPosition({0, -kGroundDepth * 0.5f, 0});  // top at 0
    // Wider than anything the camera shows, so nothing thrown over a wall
    // falls off the world's edge in sight.
    StaticBlock(ground, {200, kGroundDepth});
    const float w = 2 * kOvershootHalfWidth, top = kGroundDepth * 0.5f;
    Box(ground, {w, kGroundDepth}, {}, Color::Hex(0x8a5a3b), kBackdropOrder + 10, 0, false);
    const float below = -kGroundDepth - kOvershootBottom;  // dirt beneath the body's bottom
    Box(ground, {w, below}, {0, -top - below * 0.5f}, Color::Hex(0x7a4e33), kBackdropOrder + 10, 0,
        false);
    Box(ground, {w, 0.44f}, {0, top - 0.22f}, Color::Hex(0x5fb548), kBackdropOrder + 11, 0, false);
    Box(ground, {w, 0.1f}, {0, top - 0.45f}, Color::Hex(0x4a9638), kBackdropOrder + 11, 0, false);
    for (float x = -kSceneryHalfWidth + 1; x < kSceneryHalfWidth; x += 3.7f)
        Disc(ground, 0.12f, {x, top - 1.4f + 0.25f * std::sin(x)}, Color::Hex(0x6f4630),
             kBackdropOrder + 11, false);
    for (float x = -kSceneryHalfWidth + 2.5f; x < kSceneryHalfWidth; x += 6.1f)
        Disc(ground, 0.2f, {x, top - 4.2f + 0.8f * std::sin(1.7f * x)}, Color::Hex(0x6f4630),
             kBackdropOrder + 11, false);

    // Tall enough that no view sees over them.
    const float wallBottom = -kGroundDepth, wallHeight = kWallTop - wallBottom;
    for (float side : {-1.f, 1.f}) {
        GameObject& wall = s.CreateObject(side < 0 ? "WallLeft" : "WallRight");
        wall.transform().SetLocalPosition({side * kWallX, (kWallTop + wallBottom) * 0.5f, 0});
        StaticBlock(wall, {1, wallHeight});
        Box(wall, {1, wallHeight}, {}, Color::Hex(0x6d7b8a), kBackdropOrder + 12, 0, false);
        for (float y = -wallHeight * 0.5f + 0.7f; y < wallHeight * 0.5f; y += 1.4f)
            Box(wall, {1, 0.08f}, {0, y}, Color::Hex(0x56626f), kBackdropOrder + 13, 0, false);
    }
}

// The drag anchor: a kinematic body with no shape, moved to the pointer by
// the drag controller, and the drag joint on it. The joint's settings are
// what a held thing feels like: the suspension spring is stiff and
// critically damped on everything that hangs on the grab point (a whole
// figure held by a hand, not the hand alone), so the grab point catches up
// with the pointer within a few physics steps without ringing or bobbing,
// and keeps a few pixels behind a pointer that moves; the pull is limited
// to what lifts and swings the heaviest thing (the van, about 14 kg) a
// little behind the pointer, so a thing pushed into a wall or the ground
// stays against it instead of being pulled through and tearing what hangs
// on it; the swing damping calms a figure held up by one limb within a
// second or two (left free, its limbs flail about the grab point for longer
// than anyone holds it) while a thing let go flies on as fast as it was
// carried; the motor stays off so a held thing turns freely about the grab
// point.
void BuildDragAnchor(Scene& s) {
    GameObject& anchor = s.CreateObject(DragPlayer::kAnchorName);
    anchor.AddComponent<Rigidbody2D>().bodyType = Rigidbody2D::BodyType::Kinematic;
    WheelJoint2D& joint = anchor.AddComponent<WheelJoint2D>();
    joint.anchor = {0, 0};
    joint.axis = {0, 1};
    joint.frequency = 8;
    joint.dampingRatio = 1;
    joint.maxForce = 1100;   // newtons
    joint.swingDamping = 3;  // 1/s
    joint.useMotor = false;
    joint.SetEnabled(false);  // until something is picked
}

// A direct child of `parent` by name, active or not.
GameObject* ChildNamed(Transform& parent, const char* name) {
    for (Transform* t : parent.Children())
        if (t->gameObject().name == name) return &t->gameObject();
    return nullptr;
}

// The hand and the camera control, on the camera's object.
void BuildHands(GameObject& cam, Camera& camera, GameObject& canvas) {
    AudioSource& source = cam.AddComponent<AudioSource>();
    source.volume = 0.7f;
    ZoomPan& zoom = cam.AddComponent<ZoomPan>();
    zoom.cam = &camera;  // so the bounds hold from the first frame
    zoom.useBounds = true;
    zoom.boundMinX = kBoundMinX;
    zoom.boundMaxX = kBoundMaxX;
    zoom.boundMinY = kBoundMinY;
    zoom.boundMaxY = kBoundMaxY;
    DragPlayer& hand = cam.AddComponent<DragPlayer>();
    hand.ButtonActivate = ChildNamed(canvas.transform(), "ButtonActivate");
    hand.Joustick = ChildNamed(canvas.transform(), kSandboxJoystickName);
    const ClipLibrary& clips = ClipLibrary::Shared();
    for (const char* clip : {"thud", "click"})
        if (AudioClipRef c = clips.Later(clip)) hand.sounds.push_back(c);
    hand.grabSound = clips.Later("grab");
    hand.releaseSound = clips.Later("release");
}

void BuildSampleScene(Scene& s) {
    BuildBackdrop(s);
    BuildYard(s);
    BuildDragAnchor(s);

    GameObject& cam = s.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetLocalPosition({0, 0, kCameraDepth});
    Camera& camera = cam.AddComponent<Camera>();
    camera.backgroundColor = Color::Hex(0x9fd8f5);
    // Fitted as the scene wakes; when the screen changes shape later, the
    // player's zoom is scaled with the fit and the view stays where it is
    // (the camera controller's clamp then holds it in the world rectangle).
    CameraFit& fit = cam.AddComponent<CameraFit>();
    fit.fit = {kViewSize, kMinHalfWidth, 0, kGroundShare, kMaxViewSize};
    fit.keepPlayerView = true;
    // The spawn point rides with the camera, above the centre of the view
    // (low in a tall one), on the plane the world lives in.
    GameObject& camPos = s.CreateObject("CamPos", &cam.transform());
    camPos.transform().SetLocalPosition({0, kSpawnRise, -kCameraDepth});
    SpawnHeight& spawnHeight = camPos.AddComponent<SpawnHeight>();
    spawnHeight.rise = kSpawnRise;
    spawnHeight.tallHeight = kTallSpawnHeight;

    GameObject& trash = s.CreateObject("Trash");

    GameObject& res = s.CreateObject("Res");
    BuildTransitionCurtain(res);

    s.CreateObject("AdsMan").AddComponent<AdsMan>();

    // The oriented spawns copy this object's scale onto their clones; the
    // templates are drawn at their size for a scale of one.
    GameObject& controller = s.CreateObject("UIStuff");
    UIStuff& ui = controller.AddComponent<UIStuff>();
    ui.Trash = &trash.transform();
    ui.CamPos = &camPos.transform();
    // Every template of the catalogue; the controller's own things go to
    // the fields their rows name.
    const std::map<std::string, TemplateRef> templates = BuildCatalogue();
    for (const Thing& thing : Catalogue()) {
        if (thing.field) ui.*thing.field = templates.at(thing.name);
        if (thing.field1 && thing.name1) ui.*thing.field1 = templates.at(thing.name1);
    }
    ui.Bananan = ui.RealBanana;  // kept for the scene; no action spawns it
    ui.spawnSound = ClipLibrary::Shared().Later("spawn");

    GameObject& canvas = BuildSandboxMenu(s, ui, templates);
    BuildHands(cam, camera, canvas);
    // The menu on each thing, over the interface.
    BuildThingMenu(s);
    // The aiming stick that the hand shows while a gun is held turns the gun
    // picked last, and only while it is shown.
    if (GameObject* stick = ChildNamed(canvas.transform(), kSandboxJoystickName))
        stick->AddComponent<RotateObj>().Joystick = stick->GetComponent<Joystick>();
}

}  // namespace

void RegisterSampleScene() {
    SceneRegistry::Register("SampleScene", BuildSampleScene);
}

}  // namespace fy
