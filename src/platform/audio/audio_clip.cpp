// Clip measurements.
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace fy {

// Measures how loud a clip is by scanning every sample; a clip with no samples gives 0 for both
// figures.
float AudioClip::Peak() const {
    float p = 0;
    for (float s : samples) p = std::max(p, std::fabs(s));
    return p;
}

float AudioClip::Rms() const {
    if (samples.empty()) return 0;
    double sum = 0;
    // Double keeps small squares from being lost.
    for (float s : samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

}  // namespace fy
