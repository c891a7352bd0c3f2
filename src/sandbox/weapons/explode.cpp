// The shared blast, blood marks, and finding a struck part's ragdoll.
#include "sandbox/weapons/explode.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/physics.h"
#include "sandbox/props/effect_templates.h"
#include "sandbox/ragdoll/balance.h"

namespace fy {

// Turns a blast into impulses on the bodies around it, after checking its numbers, and ties a
// struck part to its ragdoll and its marks.
bool BlastIsSound(float power, float radius) {
    return std::isfinite(power) && std::isfinite(radius) && radius >= 0;
}

int Explode(Vec2 centre, float power, float radius) {
    if (!BlastIsSound(power, radius) || !std::isfinite(centre.x) || !std::isfinite(centre.y))
        return -1;
    int pushes = 0;
    for (Collider2D* collider : Physics2D::OverlapCircleAll(centre, radius)) {
        Rigidbody2D* body = collider->gameObject().GetComponent<Rigidbody2D>();
        if (!body) continue;
        // With power 15, a body 2 units right of the centre gets 30 to the right, and one 4 units
        // away gets 60.
        const Vec2 impulse = (body->position() - centre) * power;
        // Finite inputs can still overflow when multiplied; only that body is skipped and not
        // counted.
        if (!std::isfinite(impulse.x) || !std::isfinite(impulse.y)) continue;
        body->AddImpulse(impulse);
        ++pushes;
    }
    return pushes;
}

Balance* RagdollOf(GameObject& part) {
    return part.GetComponentInParent<Balance>();
}

GameObject* LeaveMark(const TemplateRef& mark, GameObject& part) {
    return HangMark(mark, part);
}

}  // namespace fy
