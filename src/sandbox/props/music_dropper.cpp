// The music box's landing tune.
#include "sandbox/props/music_dropper.h"

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace fy {

// Start finds the AudioSource on the same object, and each hard enough contact then plays a random
// tune through it.
void MusicDropper::Start() {
    audioSource_ = GetComponent<AudioSource>();
}

void MusicDropper::OnCollisionEnter(const Collision& collision) {
    if (collision.relativeVelocity.Magnitude() < landingSpeed) return;
    if (!audioSource_ || tunes.empty()) return;
    if (engine().timeExact() < quietUntil_) return;
    const AudioClipRef& tune =
        tunes[static_cast<size_t>(engine().random().Range(0, static_cast<int>(tunes.size())))];
    // A null entry returns before quietUntil_ is set, so the next landing can draw again.
    if (!tune) return;
    audioSource_->PlayOneShot(tune);
    // A 3 s tune begun at 10 s keeps contacts silent until 13 s.
    quietUntil_ = engine().timeExact() + tune->Duration();
    ++landings;
    lastTune = tune->name;
}

void MusicDropper::Describe(Describer& d) {
    d.Field("landingSpeed", landingSpeed);
    d.Field("landings", landings);
    d.Field("lastTune", lastTune);
}

}  // namespace fy
