// Layers for the engine's own tests, named by no game: the engine's layers,
// then "Team" and "Team1" .. "Team7", each of which ignores itself (bodies
// of one team pass through each other; two teams collide).
#pragma once

#include <string>

#include "platform/core/engine.h"

namespace fy::test {

inline ProjectSettings TeamLayers() {
    ProjectSettings p;
    for (int k = 0; k < 8; ++k) {
        const std::string name = k == 0 ? "Team" : "Team" + std::to_string(k);
        p.layers.push_back(name);
        p.ignoredLayerPairs.push_back({name, name});
    }
    return p;
}

inline EngineConfig WithTeamLayers(EngineConfig c = {}) {
    c.project = TeamLayers();
    return c;
}

}  // namespace fy::test
