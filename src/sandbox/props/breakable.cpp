// The breakable props' strike.
#include "sandbox/props/breakable.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody2d.h"
#include "sandbox/weapons/explode.h"

namespace fy {

// Ends a prop once when it is struck hard enough, either in a burst of pieces or in a blast. Each
// component compares the collision's relative speed with its own limit, and a speed exactly at the
// limit does nothing. A flag is set before anything is spawned, so further contacts change
// nothing. The spawned objects take the prop's position, and the prop itself is destroyed last.
// StrikeBlast can also be set off without a strike, through its Blow action.
void Breakable::OnCollisionEnter(const Collision& collision) {
    if (broken || !(collision.relativeVelocity.Magnitude() > breakSpeed)) return;
    broken = true;
    Scene& s = scene();
    const Vec3 here = transform().Position();
    const Rigidbody2D* own = GetComponent<Rigidbody2D>();
    const Vec2 carried = own ? own->velocity() : Vec2{};
    if (burstSound) s.Instantiate(*burstSound, here, 0);
    Transform* parent = transform().Parent();
    for (int k = 0; k < pieceCount && pieces; ++k) {
        // Evenly round the centre, each turned along its way out.
        const float a =
            (static_cast<float>(k) + 0.5f) * 6.2831853f / static_cast<float>(pieceCount);
        // Four pieces leave at 45, 135, 225 and 315 degrees. At scatter 3, a prop moving at 5
        // sends them off at between 2 and 8 units/s.
        const Vec2 out{std::cos(a), std::sin(a)};
        const Vec3 at{here.x + 0.22f * out.x, here.y + 0.22f * out.y, here.z};
        GameObject* piece = s.Instantiate(*pieces, at, a * 57.29578f, parent);
        if (Rigidbody2D* b = piece->GetComponent<Rigidbody2D>())
            b->SetVelocity(carried + out * scatter);
    }
    s.Destroy(&gameObject());
}

void Breakable::Describe(Describer& d) {
    d.Field("breakSpeed", breakSpeed);
    d.Field("pieces", pieces);
    d.Field("pieceCount", pieceCount);
    d.Field("scatter", scatter);
    d.Field("burstSound", burstSound);
    d.Field("broken", broken);
}

void StrikeBlast::OnCollisionEnter(const Collision& collision) {
    if (collision.relativeVelocity.Magnitude() > triggerSpeed) Blow();
}

void StrikeBlast::Blow() {
    if (blown) return;
    // Set before the push, so a call to Blow that arises from it returns at once.
    blown = true;
    Scene& s = scene();
    const Vec3 at = transform().Position();
    if (effect) s.Destroy(s.Instantiate(*effect, at, 0), kEffectLife);
    if (blastSound) s.Instantiate(*blastSound, at, 0);
    // An unsound blast pushes nothing; the keg is spent all the same.
    Explode(at.xy(), power, radius);
    s.Destroy(&gameObject());
}

void StrikeBlast::Describe(Describer& d) {
    d.Field("triggerSpeed", triggerSpeed);
    d.Field("power", power);
    d.Field("radius", radius);
    d.Field("effect", effect);
    d.Field("blastSound", blastSound);
    d.Field("blown", blown);
    d.Action("Blow", this, &StrikeBlast::Blow);
}

}  // namespace fy
