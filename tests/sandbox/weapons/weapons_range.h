// A firing range for the weapons' tests: the whole engine headless (physics,
// sound, drawing, interface), one scene with a camera over an empty yard,
// gravity off unless asked for, and helpers that place the real templates
// and plain bodies, make a ragdoll's part and count what the weapons spawn.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/modules.h"
#include "platform/runtime/runner.h"
#include "platform/core/engine_all.h"
#include "platform/physics/physics.h"
#include "sandbox/ragdoll/balance.h"
#include "scenes/register.h"
#include "support/game_config.h"

namespace fy::weapons_test {

struct RangeOptions {
    bool gravity = false;
    Platform platform = Platform::Desktop;
    std::function<void(Scene&)> build;  // more of the scene, built with it
};

struct Range {
    MemoryLogSink log;
    Options options;
    std::unique_ptr<Engine> e;

    explicit Range(RangeOptions o = {}) {
        options.headless = true;
        EngineConfig config = test::GameConfig();
        config.platform = o.platform;
        e = std::make_unique<Engine>(config);
        InstallModules(*e, options);
        e->LoadSceneNow("Range", [&](Scene& s) {
            if (!o.gravity) Physics2D::SetGravity({0, 0});
            GameObject& cam = s.CreateObject("Main Camera");
            cam.tag = "MainCamera";
            cam.transform().SetLocalPosition({0, 0, -10});
            cam.AddComponent<Camera>().orthographicSize = 8;
            if (o.build) o.build(s);
        });
    }

    Scene& scene() { return *e->scene(); }
    float time() const { return e->time(); }
    void Frame() { e->Tick(); }
    void Frames(int n) {
        for (int k = 0; k < n; ++k) e->Tick();
    }
    // Frames until `s` more seconds of game time have passed.
    void Seconds(float s) {
        const float until = e->time() + s;
        while (e->time() + 1e-4f < until) e->Tick();
    }
    // Plays `text` as a script file through the runner, as --script does.
    int Play(const std::string& text) {
        Script script;
        std::string error;
        EXPECT_TRUE(ParseScript(text, "range.script", script, error)) << error;
        Runner runner(*e, options);
        runner.SetScript(std::move(script));
        return runner.Run();
    }

    GameObject* Place(const TemplateRef& t, Vec3 at, float rotation = 0) {
        return scene().Instantiate(*t, at, rotation);
    }
    // A round body, `radius` units, of `mass` kg; a sensor reports contacts
    // without pushing.
    GameObject& Ball(const std::string& name, Vec2 at, float radius = 0.5f, float mass = 1,
                     const std::string& tag = "Untagged", bool sensor = false,
                     Transform* parent = nullptr) {
        GameObject& g = scene().CreateObject(name, parent);
        g.tag = tag;
        g.transform().SetPosition({at.x, at.y, 0});
        auto& body = g.AddComponent<Rigidbody2D>();
        body.mass = mass;
        auto& c = g.AddComponent<CircleCollider2D>();
        c.radius = radius;
        c.isTrigger = sensor;
        return g;
    }
    // A ragdoll's root (its controller, no collider of its own) with one
    // part: a body tagged "Player".
    GameObject& RagdollPart(const std::string& name, Vec2 at, float radius = 0.3f,
                            bool sensor = true, Balance** ragdoll = nullptr) {
        GameObject& root = scene().CreateObject(name + "Ragdoll");
        Balance& b = root.AddComponent<Balance>();
        if (ragdoll) *ragdoll = &b;
        GameObject& part = Ball(name, at, radius, 1, "Player", sensor, &root.transform());
        // The controller walks its one part but leaves its speed alone, so
        // a push reads as the weapon gave it.
        b.rigid = {part.GetComponent<Rigidbody2D>()};
        b.dragSpeed = 1e6f;
        return part;
    }

    // Live objects whose name starts with `prefix`.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (GameObject* g : e->scene()->AllObjects())
            n += !g->IsDestroyed() && g->name.rfind(prefix, 0) == 0;
        return n;
    }
    GameObject* First(const std::string& prefix) const {
        for (GameObject* g : e->scene()->AllObjects())
            if (!g->IsDestroyed() && g->name.rfind(prefix, 0) == 0) return g;
        return nullptr;
    }
    int Errors() const { return log.CountLevel(LogLevel::Error); }
    // The first error line, or "" when there is none.
    std::string FirstError() const {
        for (const MemoryLogSink::Entry& en : log.entries)
            if (en.level == LogLevel::Error) return en.text;
        return "";
    }
    int Problems() const {
        return log.CountLevel(LogLevel::Error) + log.CountLevel(LogLevel::Warning);
    }
};

inline Vec2 VelocityOf(GameObject& g) {
    return g.GetComponent<Rigidbody2D>()->velocity();
}

}  // namespace fy::weapons_test
