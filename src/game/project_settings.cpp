// The game's project settings.
#include "game/project_settings.h"

#include <string>

namespace fy {

ProjectSettings GameProjectSettings() {
    ProjectSettings p;
    p.layers = ProjectSettings::EngineLayers();
    for (const char* layer : kRagdollLayers) {
        const std::string name = layer;
        p.layers.push_back(name);
        p.ignoredLayerPairs.push_back({name, name});
        // The ground sensors feel the world (ground, walls, props, vehicles)
        // but no ragdoll, their own or another.
        p.ignoredLayerPairs.push_back({name, kGroundSensorLayer});
    }
    p.layers.push_back(kGroundSensorLayer);
    p.ignoredLayerPairs.push_back({kGroundSensorLayer, kGroundSensorLayer});
    p.layers.push_back(kBulletLayer);
    p.ignoredLayerPairs.push_back({kBulletLayer, kBulletLayer});
    p.gravity = {0, -9.81f};
    p.fixedStep = 0.02;
    p.velocityIterations = 8;
    p.positionIterations = 3;
    return p;
}

}  // namespace fy
