// Sound clips: mono samples in -1..1 at a sample rate, shared read-only
// between everyone who plays them.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace fy {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;      // samples per second
    std::vector<float> samples;  // mono, -1..1
    float Duration() const {     // seconds
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.f;
    }
    float Peak() const;  // largest |sample|
    float Rms() const;   // root mean square over the whole clip
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace fy
