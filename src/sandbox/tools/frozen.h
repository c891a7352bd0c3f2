// Frozen: a thing held still by the player's hand tool. It sits on the
// thing's root while the thing is frozen: every body of the thing is made
// kinematic and kept still where it is (no gravity, and no push from a
// blast, a strike, a kick or a behaviour's turn), and `types` remembers
// what each body was, so that unfreezing gives each its type back. Others
// test for a frozen thing by this component (the thing's menu tints it, the
// hand moves it directly).
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/rigidbody2d.h"

namespace fy {

class Frozen : public Behaviour {
public:
    FY_COMPONENT(Frozen)

    // The thing's bodies in hierarchy order, and each one's type before it
    // was frozen ("Dynamic", "Kinematic", "Static").
    std::vector<Ref<Rigidbody2D>> bodies;
    std::vector<std::string> types;

    // Drops whatever this physics step's behaviours asked of the bodies (a
    // speed, a turn): it runs after them, since it joined the thing last.
    void FixedUpdate() override;
    void Describe(Describer& d) override;

    static const char* TypeName(Rigidbody2D::BodyType t);
    static Rigidbody2D::BodyType TypeOf(const std::string& name);
};

// Freezes every body under `root` (its own included) and puts Frozen on
// it; a thing already frozen stays as it is. `types`, when given, are the
// bodies' types to give back at unfreezing (a restored thing's), in
// hierarchy order; otherwise each body's type now. False when already
// frozen.
bool FreezeBodies(GameObject& root, const std::vector<std::string>* types = nullptr);
// Gives every body its type back, stopped, and takes Frozen away. False
// when the thing is not frozen.
bool UnfreezeBodies(GameObject& root);

}  // namespace fy
