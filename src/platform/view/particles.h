// Particle bursts: a number of particles thrown from the object's world
// position in a cone, falling under their own gravity, growing or shrinking
// and changing colour over their lifetime, drawn as circles through the
// camera. Simulated in game time from the engine's random numbers, so a run
// with the same seed gives the same burst.
#pragma once

#include <vector>

#include "platform/view/draw_list.h"

namespace fy {

class ParticleSystem : public DrawComponent {
public:
    struct Particle {
        Vec2 position;  // world units
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
    };

private:
    // First, by the component's own fields: the renderer asks every system
    // each frame, and most (a yard's spent blood spurts) have none alive.
    std::vector<Particle> particles_;

public:
    FY_COMPONENT(ParticleSystem)

    int count = 20;            // particles per burst
    float lifetime = 0.8f;     // seconds
    float lifetimeJitter = 0;  // fraction: each lifetime is scaled by 1 - jitter .. 1
    float speedMin = 2;        // world units per second
    float speedMax = 5;
    float angle = 90;         // degrees, direction of the cone's axis relative to the object
    float spread = 360;       // degrees, the cone's full width
    float emitRadius = 0;     // world units: particles start within this disc
    Vec2 gravity{0, -9.81f};  // world units per second squared
    float damping = 0;        // per second: speed lost to drag
    float sizeStart = 0.2f;   // world units, diameter
    float sizeEnd = 0;
    Color colorStart = Color::White();
    Color colorEnd = Color::White().WithAlpha(0);
    int sortingOrder = 10;
    bool playOnAwake = true;  // emit a burst when the object starts

    // Emits one burst (adds to particles still alive). The cone follows the
    // object's world rotation and is mirrored when its x scale is negative.
    void Play();
    // Removes every particle at once.
    void Stop();
    // True while any particle is alive.
    bool IsPlaying() const { return !particles_.empty(); }
    size_t AliveCount() const { return particles_.size(); }

    const std::vector<Particle>& particles() const { return particles_; }
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    void Start() override;
    void Update() override;
    void Draw(DrawList& list, const RenderView& view) override;
    void Describe(Describer& d) override;

};

}  // namespace fy
