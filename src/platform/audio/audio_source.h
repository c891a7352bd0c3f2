// The audio source component: the point in a scene that plays sounds. One-shot
// sounds play over whatever the source is already playing.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace fy {

class AudioSource : public Component {
public:
    FY_COMPONENT(AudioSource)

    float volume = 1;  // 0..1, scales every sound this source plays

    // Plays `clip` once at volume * volumeScale; a missing clip plays nothing.
    void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1);

    void Describe(Describer& d) override { d.Field("volume", volume); }
};

}  // namespace fy
