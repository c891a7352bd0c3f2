// Clip measurements, and making a clip whose samples were left for later.
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace fy {

void AudioClip::Make() const {
    if (!recipe_) return;
    // Taken out first: the recipe runs once, even if it asks for the clip.
    std::function<void(AudioClip&)> recipe = std::move(recipe_);
    recipe_ = nullptr;
    // Clips are made as non-const objects and shared as const ones.
    recipe(const_cast<AudioClip&>(*this));
}

float AudioClip::Duration() const {
    Make();
    return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.f;
}

float AudioClip::Peak() const {
    Make();
    float p = 0;
    for (float s : samples) p = std::max(p, std::fabs(s));
    return p;
}

float AudioClip::Rms() const {
    Make();
    if (samples.empty()) return 0;
    double sum = 0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

}  // namespace fy
