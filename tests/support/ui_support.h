// Shared by the interface tests: a headless engine with the event system
// installed, and pointer input reported frame by frame through the input
// pipeline, the way a backend does.
#pragma once

#include <functional>

#include "platform/core/engine_all.h"
#include "platform/input/input_pipeline.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_build.h"

namespace fy::testing_ui {

// Drives interface tests by writing pointer state straight into the engine's input snapshot and
// then ticking. A test builds its scene through Load first, since the scene accessors dereference
// the current scene. Each mouse or finger helper changes the snapshot and runs exactly one frame,
// so a Click takes two. Frame then tidies the snapshot, so held buttons and resting fingers carry
// over to the next call.
inline EngineConfig Config(int w, int h, Platform platform = Platform::Desktop) {
    EngineConfig c;
    c.width = w;
    c.height = h;
    c.platform = platform;
    return c;
}

struct UiWorld {
    explicit UiWorld(int w = 800, int h = 600, Platform platform = Platform::Desktop)
        : engine(Config(w, h, platform)), input(platform == Platform::Desktop) {
        InstallInterface(engine);
    }

    // Builds the scene and runs its first frame.
    void Load(const std::function<void(Scene&)>& build) {
        engine.LoadSceneNow("ui", build);
        Frame();
    }
    // One frame of the events reported since the last, as a backend runs it.
    void Frame() {
        input.Build(engine.input());
        engine.Tick();
        input.EndFrame();
    }
    void Frames(int n) {
        for (int k = 0; k < n; ++k) Frame();
    }

    void MouseDown(Vec2 at) {
        input.Push(InputEvent::Mouse(InputEvent::Kind::MouseDown, at));
        Frame();
    }
    void MouseMove(Vec2 at) {
        input.Push(InputEvent::Mouse(InputEvent::Kind::MouseMove, at));
        Frame();
    }
    void MouseUp(Vec2 at) {
        input.Push(InputEvent::Mouse(InputEvent::Kind::MouseUp, at));
        Frame();
    }
    void Click(Vec2 down, Vec2 up) {
        MouseDown(down);
        MouseUp(up);
    }
    void Finger(int id, TouchPhase phase, Vec2 at) {
        input.Push(InputEvent::Touch(phase, id, at));
        Frame();
    }
    // Holds or lets go of keys from the next frame on.
    void Keys(std::initializer_list<Key> keys, bool down) {
        for (Key k : keys)
            input.Push(InputEvent::KeyEvent(down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, k));
    }

    EventSystem& events() { return *engine.Get<EventSystem>(); }
    Scene& scene() { return *engine.scene(); }
    GameObject& Find(const char* name) { return *engine.scene()->Find(name); }

    Engine engine;
    InputPipeline input;
};

inline void ExpectRect(const RectTransform::Rect& r, Vec2 min, Vec2 max, float tol = 1e-3f) {
    EXPECT_NEAR(r.min.x, min.x, tol);
    EXPECT_NEAR(r.min.y, min.y, tol);
    EXPECT_NEAR(r.max.x, max.x, tol);
    EXPECT_NEAR(r.max.y, max.y, tol);
}

}  // namespace fy::testing_ui
