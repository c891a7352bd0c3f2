// A small sandbox for the drag and camera controllers' tests: a camera (orthographic, size 5 on
// 800x600, so one unit is 60 pixels) carrying both controllers, the drag
// anchor with its joint, a ground tagged "Walls", a crate, a gun, a car, a
// two-part figure with a ragdoll controller, a post with a collider but no
// body, a static block behind the interface's panel, and the interface: the
// panel, ButtonActivate and the joystick (hidden).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/script/script.h"
#include "platform/core/engine_all.h"
#include "platform/joystick/joystick.h"
#include "platform/physics/physics.h"
#include "platform/runtime/modules.h"
#include "platform/runtime/runner.h"
#include "platform/ui/ui_build.h"
#include "sandbox/handling/drag_player.h"
#include "sandbox/handling/zoom_pan.h"
#include "sandbox/ragdoll/balance.h"
#include "sandbox/spawn/ui_stuff.h"
#include "scenes/register.h"
#include "support/game_config.h"
#include "support/script_feeder.h"

namespace fy::handling_test {

struct RigOptions {
    Platform platform = Platform::Desktop;
    bool anchor = true;     // the scene holds "Drag2D"
    bool ownCamera = true;  // the controllers' object has a camera
    bool zoomPan = true;    // the scene holds a camera controller
    bool useBounds = false;
    bool balance = true;  // the figure carries a ragdoll controller
    bool dragFirst = false;  // the drag controller before the camera's in the frame
};

inline constexpr int kWidth = 800, kHeight = 600;

inline GameObject& Block(Scene& s, const char* name, const char* tag, Vec2 at, Vec2 size,
                         Rigidbody2D::BodyType type = Rigidbody2D::BodyType::Dynamic) {
    GameObject& g = s.CreateObject(name);
    g.tag = tag;
    g.transform().SetPosition({at.x, at.y, 0});
    g.AddComponent<Rigidbody2D>().bodyType = type;
    g.AddComponent<BoxCollider2D>().size = size;
    return g;
}

inline void BuildRig(Scene& s, const RigOptions& o) {
    Block(s, "Ground", "Walls", {0, -4.5f}, {40, 1}, Rigidbody2D::BodyType::Static);
    Block(s, "Crate", "Untagged", {0, -3.5f}, {1, 1});
    Block(s, "Gun-7", "Gun", {-2.5f, -3.85f}, {1, 0.3f});
    Block(s, "Car", "Car", {-5, -3.6f}, {1.6f, 0.8f});
    // The figure: its controller on the root, a hand hinged to it.
    GameObject& dummy = Block(s, "Dummy", "Player", {2.5f, -3.5f}, {0.6f, 1});
    if (o.balance) dummy.AddComponent<Balance>();
    GameObject& hand = s.CreateObject("Hand", &dummy.transform());
    hand.tag = "Player";
    hand.transform().SetLocalPosition({0.55f, 0.2f, 0});
    hand.AddComponent<Rigidbody2D>();
    hand.AddComponent<BoxCollider2D>().size = {0.4f, 0.4f};
    hand.AddComponent<HingeJoint2D>().SetConnectedBody(dummy.GetComponent<Rigidbody2D>());
    if (Balance* b = dummy.GetComponent<Balance>())
        b->rigid = {dummy.GetComponent<Rigidbody2D>(), hand.GetComponent<Rigidbody2D>()};
    // A body behind the interface's panel.
    Block(s, "Shielded", "Untagged", {-5, 3}, {1, 1}, Rigidbody2D::BodyType::Static);
    // A collider with no body anywhere above it.
    GameObject& post = s.CreateObject("Post");
    post.tag = "Walls";
    post.transform().SetPosition({5, -3, 0});
    post.AddComponent<BoxCollider2D>().size = {0.4f, 2};

    if (o.anchor) {
        GameObject& anchor = s.CreateObject(DragPlayer::kAnchorName);
        anchor.AddComponent<Rigidbody2D>().bodyType = Rigidbody2D::BodyType::Kinematic;
        WheelJoint2D& joint = anchor.AddComponent<WheelJoint2D>();
        joint.frequency = 8;
        joint.dampingRatio = 1;
        joint.maxForce = 1100;
        joint.SetEnabled(false);
    }

    GameObject& canvas = CreateCanvas(s, "Canvas", {kWidth, kHeight});
    // A panel in the top left corner, over "Shielded".
    CreateImage(canvas, "Panel", {0, 1}, {0, 0}, {300, 200}, Color::White());
    GameObject& activate = CreateElement(canvas, "ButtonActivate", {1, 1}, {-10, -10}, {100, 40});
    // Bottom right, clear of every body.
    JoystickLook look;
    look.anchor = {1, 0};
    look.position = {-120, 160};
    GameObject& stick = BuildJoystick(canvas, look).gameObject();
    stick.SetActive(false);

    // The spawn menu's controller, for the car's flag; without the scene
    // transition it does not register itself, so the tests do.
    s.CreateObject("UIStuff").AddComponent<UIStuff>();

    GameObject& cam = s.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 0, -10});
    Camera* camera = nullptr;
    if (o.ownCamera) camera = &cam.AddComponent<Camera>();
    cam.AddComponent<AudioSource>();
    DragPlayer* first = o.dragFirst ? &cam.AddComponent<DragPlayer>() : nullptr;
    if (o.zoomPan) {
        ZoomPan& zoom = cam.AddComponent<ZoomPan>();
        zoom.cam = camera;
        zoom.useBounds = o.useBounds;
    }
    DragPlayer& hand2 = first ? *first : cam.AddComponent<DragPlayer>();
    hand2.ButtonActivate = &activate;
    hand2.Joustick = &stick;
    if (!o.ownCamera) {
        GameObject& other = s.CreateObject("Other Camera");
        other.transform().SetPosition({0, 0, -10});
        other.AddComponent<Camera>();
    }
}

// The rig with every engine module installed, fed frame by frame by script
// lines as the runner feeds them (so checks and changes can go between
// frames); the log captured.
struct Rig {
    MemoryLogSink log;
    Options options;
    std::unique_ptr<Engine> e;
    std::unique_ptr<test::ScriptFeeder> feed;

    explicit Rig(RigOptions o = {}) {
        RegisterAllScenes();
        SceneRegistry::Register("HandlingRig", [o](Scene& s) { BuildRig(s, o); });
        options.headless = true;
        options.width = kWidth;
        options.height = kHeight;
        options.platform = o.platform;
        EngineConfig config = test::GameConfig();
        config.width = kWidth;
        config.height = kHeight;
        config.platform = o.platform;
        e = std::make_unique<Engine>(config);
        InstallModules(*e, options);
        feed = std::make_unique<test::ScriptFeeder>(*e);
        EXPECT_TRUE(e->LoadSceneNow("HandlingRig"));
        Run("frames 30");  // everything at rest on the ground
        UIStuff::instance = scene().Find("UIStuff")->GetComponent<UIStuff>();
    }
    // Input, `dt` and `frames` lines, played as the runner plays them.
    void Run(const std::string& text) { feed->Run(text); }
    Scene& scene() { return *e->scene(); }
    GameObject& Obj(const std::string& name) {
        GameObject* g = scene().Find(name);
        EXPECT_NE(g, nullptr) << name;
        return *g;
    }
    Camera& camera() { return *Camera::Main(scene()); }
    DragPlayer& hand() { return *Obj("Main Camera").GetComponent<DragPlayer>(); }
    ZoomPan& zoom() { return *Obj("Main Camera").GetComponent<ZoomPan>(); }
    WheelJoint2D& joint() { return *Obj(DragPlayer::kAnchorName).GetComponent<WheelJoint2D>(); }
    Rigidbody2D& Body(const std::string& name) { return *Obj(name).GetComponent<Rigidbody2D>(); }
    // A world point on the screen, pixels.
    Vec2 Screen(Vec2 world) { return camera().WorldToScreenPoint({world.x, world.y, 0}).xy(); }
    Vec2 World(Vec2 screen) { return camera().ScreenToWorldPoint({screen.x, screen.y, 0}).xy(); }
    // A point as script text "X Y".
    static std::string Px(Vec2 p) { return FloatText(p.x) + " " + FloatText(p.y); }
    std::string AtBody(const std::string& name) { return Px(Screen(Body(name).position())); }
    // The lines logged from entry `from` on, in order.
    // The hand's and the camera's lines since `from`; the figure's own
    // per-step lines (its number, its parts' " dikes") are left out.
    std::vector<std::string> LinesSince(size_t from) const {
        std::vector<std::string> out;
        for (size_t k = from; k < log.entries.size(); ++k) {
            const std::string& t = log.entries[k].text;
            const bool number =
                !t.empty() && t.find_first_not_of("-0123456789") == std::string::npos;
            const bool dikes = t.size() > 6 && t.compare(t.size() - 6, 6, " dikes") == 0;
            if (!number && !dikes) out.push_back(t);
        }
        return out;
    }
    int Errors() const { return log.CountLevel(LogLevel::Error); }
    int Warnings() const { return log.CountLevel(LogLevel::Warning); }
};

}  // namespace fy::handling_test
