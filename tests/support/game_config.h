// The engine set-up every game test starts from: the game's own project
// settings (its ragdoll layers and their collision pairs), so that a test
// that builds an Engine by hand meets the world the game meets.
#pragma once

#include "game/project_settings.h"
#include "platform/core/engine.h"

namespace fy::test {

inline EngineConfig GameConfig(EngineConfig c = {}) {
    c.project = GameProjectSettings();
    return c;
}

}  // namespace fy::test
