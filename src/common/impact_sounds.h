// Impact sounds: a contact that begins with a push at or above a floor
// sounds, louder the harder it struck, a knock for light blows and a thud for
// heavy ones. At most a few impacts sound at once, the hardest of a frame
// first, so that a pile settling or a blast among props does not roar. It is
// a subsystem of the game, not a scene object: it reads the physics' impacts
// of every step and plays through the sound system, in every scene.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"

namespace fy {

class ImpactSounds : public Subsystem {
public:
    struct Settings {
        // Pushes are normal impulses (kg·units/s): a 1 kg box that falls
        // 2 units strikes with about 6.
        float floor = 1.5f;       // softer contacts are silent
        float full = 30;          // this hard or harder sounds at `loudest`
        float quietest = 0.15f;   // the volume of a push at the floor
        float loudest = 0.9f;
        float heavy = 8;          // from this push on the heavy clip sounds
        int voices = 4;           // impacts that may sound at once
        std::string lightClip = "knock", heavyClip = "thud";  // the game's clips, by name
        // Scenes whose bodies strike silently (a backdrop's endless drops).
        std::vector<std::string> silentScenes;
    };

    ImpactSounds(Engine& engine, Settings settings);
    const Settings& settings() const { return settings_; }

    // The volume of a push: 0 below the floor, then growing with the push's
    // logarithm from `quietest` to `loudest` at `full`.
    float VolumeFor(float impulse) const;
    // Impacts started whose clip has not ended, as of the last frame.
    int Sounding() const { return static_cast<int>(endsAt_.size()); }
    // Impacts played since the start.
    uint64_t PlayedCount() const { return playedCount_; }

    // Collects the step's impacts at or above the floor.
    void FixedStep(float dt) override;
    // Plays the hardest of the frame's impacts in the voices that are free;
    // the rest are dropped, not delayed.
    void PreUpdate() override;
    void OnSceneUnloading(Scene&) override { pending_.clear(); }

private:
    Engine& engine_;
    Settings settings_;
    AudioClipRef light_, heavy_;  // asked of the game's library at the first impact
    uint64_t seenStep_ = 0;
    uint64_t playedCount_ = 0;
    std::vector<float> pending_;  // this frame's pushes
    std::vector<float> endsAt_;   // game time each sounding impact ends
};

// Adds the impact sounds (after the physics, so that each step's impacts
// are read in the same step).
ImpactSounds& InstallImpactSounds(Engine& engine, ImpactSounds::Settings settings = {});

}  // namespace fy
