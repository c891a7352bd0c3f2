// Temporary stand-in for the ragdoll controller, only so that the weapons
// link and their tests can read and write a ragdoll's fields: start-up and
// the death decision. The real controller replaces this file.
#include "sandbox/ragdoll/balance.h"

#include "platform/core/game_object.h"
#include "sandbox/spawn/ui_stuff.h"

namespace fy {

Ref<Balance> Balance::instance;

void Balance::Start() {
    once = 1;
    instance = this;
    velocitynum = 200;
    instantiatenumber = UIStuff::instance ? UIStuff::instance->amount : 0;
    playerhealth = 100;
}

void Balance::FixedUpdate() {
    if (playerhealth <= 0) {
        force = 0;
        broisdeadlol = true;
    } else if (playerhealth >= 100) {
        broisdeadlol = false;
    }
}

void Balance::OnCollisionEnter(const Collision&) {}
void Balance::OnCollisionExit(const Collision&) {}

void Balance::Describe(Describer& d) {
    d.Field("playerhealth", playerhealth);
    d.Field("broisdeadlol", broisdeadlol);
    d.Field("velocitynum", velocitynum);
    d.Field("force", force);
}

void Balance::RandomSound() {}

}  // namespace fy
