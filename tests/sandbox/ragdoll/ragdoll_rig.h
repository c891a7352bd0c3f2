// A small world for the ragdoll and prop tests, on the real engine loop:
// physics and (silent) sound installed, frames of one physics step each, no
// gravity unless a test asks for it, and a bare ragdoll (a controller on a
// root body and a few part bodies) whose parts' speeds a test sets exactly.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/core/engine_all.h"
#include "platform/physics/physics.h"
#include "sandbox/ragdoll/balance.h"
#include "support/game_config.h"

namespace fy::ragdoll_test {

struct Rig {
    MemoryLogSink log;
    Engine engine;
    AudioSystem* audio = nullptr;

    explicit Rig(const std::function<void(Scene&)>& build, bool gravity = false)
        : engine(Config()) {
        InstallPhysics(engine);
        audio = &InstallAudio(engine, false);
        engine.LoadSceneNow("rig", build);
        if (!gravity) Physics2D::SetGravity({0, 0});
    }
    static EngineConfig Config() {
        EngineConfig c = test::GameConfig();
        c.frameTime = 0.02;  // one physics step a frame
        return c;
    }
    void Steps(int n) {
        for (int k = 0; k < n; ++k) engine.Tick();
    }
    Scene& scene() { return *engine.scene(); }
    GameObject* Find(const std::string& name) { return scene().Find(name); }
    int Lines(const std::string& text) const { return log.Count(text); }
    int Errors() const { return log.CountLevel(LogLevel::Error); }
    int Warnings() const { return log.CountLevel(LogLevel::Warning); }
    int Played(const std::string& clipPrefix) const {
        int n = 0;
        for (const PlayedSound& p : audio->Played()) n += p.clip.rfind(clipPrefix, 0) == 0;
        return n;
    }
};

// A part body: no gravity, and a small disc collider when `solid`.
inline Rigidbody2D& Part(GameObject& g, bool solid) {
    g.tag = "Player";
    g.SetLayer(std::string("Player"));
    auto& body = g.AddComponent<Rigidbody2D>();
    body.mass = 1;
    body.gravityScale = 0;
    if (solid) g.AddComponent<CircleCollider2D>().radius = 0.1f;
    return body;
}

// A bare ragdoll "name" at `at`: the root is part 0, then `parts` more,
// side by side one unit apart; only the root has no collider unless
// `solidRoot` (so that tests choose which contacts the root sees).
inline Balance& MakeRagdoll(Scene& s, const std::string& name, Vec2 at, int parts,
                            bool solidParts = false, bool solidRoot = false) {
    GameObject& root = s.CreateObject(name);
    root.transform().SetPosition({at.x, at.y, 0});
    Balance& b = root.AddComponent<Balance>();
    b.rigid.emplace_back(&Part(root, solidRoot));
    for (int k = 1; k <= parts; ++k) {
        GameObject& g = s.CreateObject(name + "Part" + std::to_string(k), &root.transform());
        g.transform().SetLocalPosition({static_cast<float>(k), 0, 0});
        b.rigid.emplace_back(&Part(g, solidParts));
    }
    return b;
}

inline Balance& BalanceOf(Rig& r, const std::string& name) {
    return *r.Find(name)->GetComponent<Balance>();
}

}  // namespace fy::ragdoll_test
