// The real sandbox scene for the benchmarks and soaks that load it with
// things: built as the command line builds it headless (the game's start-up
// included, unless asked to leave it out: its impact sounds and the
// interface's click), stepped past the opening curtain, with the spawn menu's
// behaviour at hand for its templates and its own spawn actions.
#pragma once

#include <cstdint>
#include <memory>

#include "game/game_app.h"
#include "platform/core/engine_all.h"
#include "platform/runtime/modules.h"
#include "platform/runtime/options.h"
#include "sandbox/spawn/ui_stuff.h"
#include "scenes/register.h"
#include "support/game_config.h"

namespace fy::bench {

struct SandboxWorld {
    Options options;
    std::unique_ptr<Engine> e;
    UIStuff* ui = nullptr;

    explicit SandboxWorld(uint64_t seed, bool gameStartUp = true) {
        RegisterAllScenes();
        options.headless = true;
        EngineConfig config = test::GameConfig();
        config.seed = seed;
        e = std::make_unique<Engine>(config);
        InstallModules(*e, options);
        if (gameStartUp) GameApp().prepare(*e);
        e->LoadSceneNow("SampleScene");
        for (int k = 0; k < 40; ++k) e->Tick();  // past the opening curtain
        ui = e->scene()->Find("UIStuff")->GetComponent<UIStuff>();
    }
    Scene& scene() { return *e->scene(); }
    // A clone beneath the menu's container, as the menu leaves it, at `at`.
    GameObject* PutAt(const TemplateRef& t, Vec2 at, float rotation = 0) {
        return scene().Instantiate(*t, {at.x, at.y, 0}, rotation, ui->Trash.get());
    }
    // As the menu spawns one (its own action, so a ragdoll counts and takes
    // its layer): the spawn point moved to `at` for the moment.
    template <class Action>
    void SpawnAt(Vec2 at, Action action) {
        Transform& spawn = *ui->CamPos;
        const Vec3 keep = spawn.Position();
        spawn.SetPosition({at.x, at.y, keep.z});
        action();
        spawn.SetPosition(keep);
    }
};

}  // namespace fy::bench
