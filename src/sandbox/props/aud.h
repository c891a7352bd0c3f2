// Aud: the sound object's player. When its object starts it plays one of its
// clips, picked at random, once, over anything its source already plays.
// The object's lifetime is its template's concern.
#pragma once

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fy {

class AudioSource;

class Aud : public Behaviour {
public:
    FY_COMPONENT(Aud)

    Ref<AudioSource> audioSource;      // its own object's, taken at start
    std::vector<AudioClipRef> sounds;  // at least one

    void Start() override;
    void Describe(Describer& d) override;
};

}  // namespace fy
