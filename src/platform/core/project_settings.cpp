// Project settings: the engine's own layers and lookups by name and number.
#include "platform/core/project_settings.h"

#include <algorithm>

namespace fy {

// Holds the engine's built-in layer names and translates between names and numbers, a layer's
// number being its position in the layers vector.
const std::vector<std::string>& ProjectSettings::EngineLayers() {
    static const std::vector<std::string> names = {"Default", "TransparentFX", "Ignore Raycast",
                                                   "Water", "UI"};
    return names;
}

int ProjectSettings::LayerIndex(const std::string& name) const {
    auto it = std::find(layers.begin(), layers.end(), name);
    return it == layers.end() ? -1 : static_cast<int>(it - layers.begin());
}

const std::string& ProjectSettings::LayerName(int layer) const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    // The range is checked before the cast, so the -1 that LayerIndex gives for an unknown name
    // yields the empty string.
    return layer >= 0 && layer < LayerCount() ? layers[static_cast<size_t>(layer)] : none;
}

}  // namespace fy
