// Shared by the interface tests: a headless engine with the event system
// installed, and pointer input fed frame by frame the way a backend does.
#pragma once

#include <functional>

#include "platform/core/engine_all.h"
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
        : engine(Config(w, h, platform)) {
        InstallInterface(engine);
    }

    // Builds the scene and runs its first frame.
    void Load(const std::function<void(Scene&)>& build) {
        engine.LoadSceneNow("ui", build);
        Frame();
    }
    void Frame() {
        engine.Tick();
        // Must follow the tick: the scene has to see a press or release once, and later frames
        // must not see it again.
        engine.input().ClearEdges();
        // Fingers that ended are gone; the others stay, stationary.
        auto& t = engine.input().touches;
        for (size_t k = 0; k < t.size();) {
            if (t[k].phase == TouchPhase::Ended || t[k].phase == TouchPhase::Canceled) {
                // The next touch slides into slot k, so k stays put; advancing here would skip it.
                t.erase(t.begin() + static_cast<long>(k));
                continue;
            }
            t[k].phase = TouchPhase::Stationary;
            t[k].deltaPosition = {};
            ++k;
        }
    }
    void Frames(int n) {
        for (int k = 0; k < n; ++k) Frame();
    }

    void MouseDown(Vec2 at) {
        InputSnapshot& in = engine.input();
        in.mousePosition = at;
        in.buttonDown[kMouseLeft] = true;
        in.buttonHeld[kMouseLeft] = true;
        Frame();
    }
    void MouseMove(Vec2 at) {
        engine.input().mousePosition = at;
        Frame();
    }
    void MouseUp(Vec2 at) {
        InputSnapshot& in = engine.input();
        in.mousePosition = at;
        in.buttonUp[kMouseLeft] = true;
        // Held stays true from MouseDown until here, so MouseMove calls in between act as a drag.
        in.buttonHeld[kMouseLeft] = false;
        Frame();
    }
    void Click(Vec2 down, Vec2 up) {
        MouseDown(down);
        MouseUp(up);
    }
    void Finger(int id, TouchPhase phase, Vec2 at) {
        auto& t = engine.input().touches;
        for (Touch& existing : t)
            if (existing.fingerId == id) {
                // Taken before position is overwritten: a finger going from {10, 10} to {15, 10}
                // reports {5, 0}.
                existing.deltaPosition = at - existing.position;
                existing.position = at;
                existing.phase = phase;
                Frame();
                return;
            }
        // An unknown id starts a new touch with zero movement, whatever the phase.
        t.push_back({id, at, {}, phase});
        Frame();
    }

    EventSystem& events() { return *engine.Get<EventSystem>(); }
    Scene& scene() { return *engine.scene(); }
    GameObject& Find(const char* name) { return *engine.scene()->Find(name); }

    Engine engine;
};

inline void ExpectRect(const RectTransform::Rect& r, Vec2 min, Vec2 max, float tol = 1e-3f) {
    EXPECT_NEAR(r.min.x, min.x, tol);
    EXPECT_NEAR(r.min.y, min.y, tol);
    EXPECT_NEAR(r.max.x, max.x, tol);
    EXPECT_NEAR(r.max.y, max.y, tol);
}

}  // namespace fy::testing_ui
