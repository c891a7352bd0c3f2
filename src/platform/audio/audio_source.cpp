// One-shot playback through the engine's sound subsystem.
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"

namespace fy {

void AudioSource::PlayOneShot(const AudioClipRef& clip, float volumeScale) {
    if (!clip) return;
    if (AudioSystem* audio = engine().Get<AudioSystem>()) audio->Play(clip, volume * volumeScale);
}

}  // namespace fy
