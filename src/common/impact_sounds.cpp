// Impact sounds: the floor, the loudness and the voices.
#include "common/impact_sounds.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "common/sounds.h"
#include "platform/audio/audio_system.h"
#include "platform/core/math.h"
#include "platform/physics/physics_world.h"

namespace fy {

ImpactSounds::ImpactSounds(Engine& engine, Settings settings)
    : engine_(engine), settings_(std::move(settings)) {
    // VolumeFor divides by the floor and by the logarithm of full over floor, so the floor stays
    // above zero and full strictly above the floor; equal values of 1.5 give a full of 1.50015.
    settings_.floor = std::max(settings_.floor, 1e-6f);
    settings_.full = std::max(settings_.full, settings_.floor * 1.0001f);
    settings_.voices = std::max(settings_.voices, 0);
}

float ImpactSounds::VolumeFor(float impulse) const {
    // Not a number fails this test too.
    if (!(impulse >= settings_.floor)) return 0;
    // With the default settings a push of 6 gives log 4 / log 20, about 0.46, and so a volume of
    // about 0.5.
    const float share = mathf::Clamp01(std::log(impulse / settings_.floor) /
                                       std::log(settings_.full / settings_.floor));
    return mathf::Lerp(settings_.quietest, settings_.loudest, share);
}

void ImpactSounds::FixedStep(float) {
    const PhysicsWorld* physics = engine_.Get<PhysicsWorld>();
    // An unchanged step count means these impacts were already collected; reading them again would
    // sound one blow twice.
    if (!physics || physics->StepCount() == seenStep_) return;
    seenStep_ = physics->StepCount();
    if (const Scene* scene = engine_.scene())
        if (std::find(settings_.silentScenes.begin(), settings_.silentScenes.end(),
                      scene->name()) != settings_.silentScenes.end())
            return;
    // Pushes add up over the steps run between two PreUpdate calls, which then choose among them
    // together.
    for (const ContactImpact& i : physics->LastStepImpacts())
        if (i.normalImpulse >= settings_.floor) pending_.push_back(i.normalImpulse);
}

void ImpactSounds::PreUpdate() {
    const float now = engine_.time();
    endsAt_.erase(std::remove_if(endsAt_.begin(), endsAt_.end(), [now](float end) { return end <= now; }),
                  endsAt_.end());
    if (pending_.empty()) return;
    const size_t free = static_cast<size_t>(
        std::max(0, settings_.voices - static_cast<int>(endsAt_.size())));
    const size_t n = std::min(free, pending_.size());
    AudioSystem* audio = engine_.Get<AudioSystem>();
    if (n && audio) {
        // Only the first n places need order: the hardest pushes, hardest first.
        std::partial_sort(pending_.begin(), pending_.begin() + static_cast<long>(n), pending_.end(),
                          std::greater<float>());
        for (size_t k = 0; k < n; ++k) {
            const bool heavy = pending_[k] >= settings_.heavy;
            AudioClipRef& clip = heavy ? heavy_ : light_;
            if (!clip)
                clip = ClipLibrary::Shared().Get(heavy ? settings_.heavyClip : settings_.lightClip);
            // A missing clip takes no voice, and since the reference stays empty the library is
            // asked again at the next such push.
            if (!clip) continue;
            audio->Play(clip, VolumeFor(pending_[k]));
            ++playedCount_;
            endsAt_.push_back(now + clip->Duration());
        }
    }
    // Cleared even when no voice was free or there is no sound system, so that no blow sounds
    // late.
    pending_.clear();
}

ImpactSounds& InstallImpactSounds(Engine& engine, ImpactSounds::Settings settings) {
    auto s = std::make_unique<ImpactSounds>(engine, std::move(settings));
    // Taken before the move empties the pointer; the engine then owns the object.
    ImpactSounds& ref = *s;
    engine.AddSubsystem(std::move(s));
    return ref;
}

}  // namespace fy
