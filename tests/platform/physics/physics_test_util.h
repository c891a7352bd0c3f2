// Shared set-up of the physics tests: an engine with the physics installed,
// a scene built from a function, and small builders for common objects.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine_all.h"
#include "platform/physics/physics.h"
#include "support/test_layers.h"

namespace fy::testing {

struct PhysicsWorldFixture {
    Engine engine;
    PhysicsWorld& physics;
    MemoryLogSink log;

    // Frames of 0.02 s, so that every Tick runs exactly one physics step;
    // the test layers unless the test brings its own settings.
    explicit PhysicsWorldFixture(const std::function<void(Scene&)>& build, double frameTime = 0.02,
                                 ProjectSettings project = test::TeamLayers())
        : engine(Config(frameTime, std::move(project))), physics(InstallPhysics(engine)) {
        engine.LoadSceneNow("physics-test", build);
    }
    static EngineConfig Config(double frameTime, ProjectSettings project) {
        EngineConfig c;
        c.project = std::move(project);
        c.frameTime = frameTime;
        return c;
    }
    void Steps(int n) {
        for (int k = 0; k < n; ++k) engine.Tick();
    }
    GameObject* Find(const std::string& name) const { return engine.scene()->Find(name); }
    template <class T>
    T* Get(const std::string& name) const {
        GameObject* g = Find(name);
        return g ? g->GetComponent<T>() : nullptr;
    }
    // Lines that contain `text`.
    int LinesWith(const std::string& text) const {
        int n = 0;
        for (auto& e : log.entries)
            if (e.text.find(text) != std::string::npos) ++n;
        return n;
    }
    int Errors() const { return log.CountLevel(LogLevel::Error); }
    int Warnings() const { return log.CountLevel(LogLevel::Warning); }
};

inline GameObject& MakeBox(Scene& s, const std::string& name, Vec2 pos, Vec2 size = {1, 1},
                           Rigidbody2D::BodyType type = Rigidbody2D::BodyType::Dynamic,
                           Transform* parent = nullptr) {
    GameObject& g = s.CreateObject(name, parent);
    g.transform().SetPosition({pos.x, pos.y, 0});
    auto& rb = g.AddComponent<Rigidbody2D>();
    rb.bodyType = type;
    g.AddComponent<BoxCollider2D>().size = size;
    return g;
}

inline GameObject& MakeGround(Scene& s, const std::string& name = "ground", float y = 0,
                              float width = 40) {
    GameObject& g = s.CreateObject(name);
    g.transform().SetPosition({0, y, 0});
    g.AddComponent<BoxCollider2D>().size = {width, 1};
    return g;
}

// Where every body of a world is (x, y and rotation, in hierarchy order),
// for comparing runs exactly.
inline std::vector<float> Poses(PhysicsWorldFixture& w) {
    std::vector<float> out;
    for (GameObject* g : w.engine.scene()->AllObjects())
        if (auto* rb = g->GetComponent<Rigidbody2D>()) {
            out.push_back(rb->position().x);
            out.push_back(rb->position().y);
            out.push_back(rb->rotation());
        }
    return out;
}

}  // namespace fy::testing
