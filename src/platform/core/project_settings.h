// Project settings: what a game tells the engine about its world before the
// first frame, through EngineConfig::project. The engine's defaults are
// neutral: only its own layers, every layer touching every other, Earth's
// gravity and the usual step and iteration counts. A game states its own
// values in one place of its own and hands them to every engine it makes
// (the game, its tests and its benchmarks alike).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.h"

namespace fy {

struct ProjectSettings {
    // The most layers a project may name: collision masks are 32 bits.
    static constexpr int kMaxLayers = 32;

    // Physics layers by number, the engine's own first (EngineLayers());
    // layer 0 is every new object's. Names past kMaxLayers are refused.
    std::vector<std::string> layers = EngineLayers();
    // Pairs of layers whose colliders never touch; a layer paired with
    // itself keeps its own colliders apart. Every other pair touches.
    std::vector<std::pair<std::string, std::string>> ignoredLayerPairs;
    Vec2 gravity{0, -9.81f};     // world units per second squared
    double fixedStep = 0.02;     // seconds of game time per physics step
    int velocityIterations = 8;  // solver passes per step
    int positionIterations = 3;

    // "Default", "TransparentFX", "Ignore Raycast", "Water", "UI".
    static const std::vector<std::string>& EngineLayers();

    // -1 for a name that is not a layer.
    int LayerIndex(const std::string& name) const;
    // Empty for a number that is not a layer.
    const std::string& LayerName(int layer) const;
    int LayerCount() const { return static_cast<int>(layers.size()); }
};

}  // namespace fy
