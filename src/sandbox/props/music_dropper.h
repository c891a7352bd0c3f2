// MusicDropper: the music box prop. Each time it lands (a contact begins
// hard enough) it plays one of its tunes, chosen at random, unless the last
// tune is still playing: a box bouncing down a slope plays once, not on
// every bump.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace fy {

class AudioSource;

class MusicDropper : public Behaviour {
public:
    FY_COMPONENT(MusicDropper)

    std::vector<AudioClipRef> tunes;  // set by the template
    float landingSpeed = 2;           // units/s of closing speed that count as a landing
    int landings = 0;                 // tunes played so far
    std::string lastTune;

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
    void Describe(Describer& d) override;

private:
    AudioSource* audioSource_ = nullptr;
    double quietUntil_ = 0;  // game time the current tune ends
};

}  // namespace fy
