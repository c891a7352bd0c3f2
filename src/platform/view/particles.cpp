// Particle bursts: emission, simulation in game time, drawing as circles.
#include "platform/view/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace fy {

// Appends to the live particles, so bursts may overlap. The random draws are made in a fixed
// sequence per particle; reordering them changes what a given seed produces.
void ParticleSystem::Play() {
    Random& rnd = engine().random();
    const Transform& t = transform();
    Vec2 origin = t.Position().xy();
    bool mirrored = t.LossyScale().x < 0;
    // Mirroring reflects the axis about the vertical before the rotation is added: an angle of 30
    // becomes 150.
    float axis = t.Rotation() + (mirrored ? 180.f - angle : angle);
    // A negative count is held at 0 here, since the cast to size_t would turn it into a huge
    // reservation.
    particles_.reserve(particles_.size() + static_cast<size_t>(std::max(0, count)));
    for (int k = 0; k < count; ++k) {
        Particle p;
        float dir = (axis + rnd.Range(-0.5f, 0.5f) * spread) * mathf::Deg2Rad;
        // With speedMax below speedMin the range collapses to speedMin.
        float speed = rnd.Range(speedMin, std::max(speedMin, speedMax));
        p.velocity = {std::cos(dir) * speed, std::sin(dir) * speed};
        p.position = origin;
        if (emitRadius > 0) {
            float a = rnd.Range(0.f, 2 * mathf::Pi);
            // The square root spreads starts evenly over the disc's area: a draw of 0.25 gives
            // half the radius, which encloses a quarter of the area.
            float r = emitRadius * std::sqrt(rnd.Range(0.f, 1.f));
            p.position += Vec2{std::cos(a) * r, std::sin(a) * r};
        }
        p.lifetime = lifetime * (1 - lifetimeJitter * rnd.Range(0.f, 1.f));
        // Keeps the divisor in SizeOf and ColorOf above zero.
        if (p.lifetime <= 0) continue;
        particles_.push_back(p);
    }
}

void ParticleSystem::Stop() {
    particles_.clear();
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return mathf::Lerp(sizeStart, sizeEnd, mathf::Clamp01(p.age / p.lifetime));
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    return Lerp(colorStart, colorEnd, mathf::Clamp01(p.age / p.lifetime));
}

void ParticleSystem::Start() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    if (particles_.empty()) return;
    float dt = engine().deltaTime();
    // Exponential decay makes the drag independent of how time is sliced: two half steps multiply
    // to the same factor as one whole step.
    float keep = damping > 0 ? std::exp(-damping * dt) : 1.f;
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes first, so the move below already uses this frame's gravity and drag.
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
    }
    // remove_if keeps the survivors in emission order, which is also their drawing order under the
    // shared sort key.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
}

void ParticleSystem::Draw(DrawList& list, const RenderView& view) {
    if (particles_.empty()) return;
    float ppu = view.PixelsPerUnit();
    float sort = static_cast<float>(sortingOrder);
    // Particles fly at depth 0: one map to the screen for all of them.
    const RenderView::ScreenMap toScreen = view.ScreenAt(0);
    for (const Particle& p : particles_) {
        // Size is a diameter: 0.2 units at 100 pixels per unit gives a radius of 10 pixels.
        float radius = SizeOf(p) * 0.5f * ppu;
        if (radius < 0.25f) continue;
        // A spark off the screen (a burst by the yard's far wall) is left out.
        const Vec2 at = toScreen.Apply(p.position);
        if (view.OffScreen(at - Vec2{radius, radius}, at + Vec2{radius, radius})) continue;
        Color c = ColorOf(p);
        if (c.a <= 0) continue;
        list.Circle(at, radius, c, sort);
    }
}

void ParticleSystem::Describe(Describer& d) {
    d.Field("count", count);
    d.Field("lifetime", lifetime);
    d.Field("speedMin", speedMin);
    d.Field("speedMax", speedMax);
    d.Field("angle", angle);
    d.Field("spread", spread);
    d.Field("gravity", gravity);
    d.Field("sizeStart", sizeStart);
    d.Field("sizeEnd", sizeEnd);
    d.Field("colorStart", colorStart);
    d.Field("colorEnd", colorEnd);
    d.Field("sortingOrder", sortingOrder);
    d.Field("playOnAwake", playOnAwake);
    // A local copy, so the live count is reported without exposing particles_ itself.
    int alive = static_cast<int>(particles_.size());
    d.Field("alive", alive);
}

}  // namespace fy
