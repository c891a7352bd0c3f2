// TEMPORARY, until the ragdoll controller's own source lands: the
// definitions the drag controller and its tests link against. The
// controller's start-up registers it, as the real one does; every other
// moment does nothing. Delete this file when balance.cpp arrives.
#include "sandbox/ragdoll/balance.h"

namespace fy {

Ref<Balance> Balance::instance;

void Balance::Start() {
    instance = this;
}
void Balance::FixedUpdate() {}
void Balance::OnCollisionEnter(const Collision&) {}
void Balance::OnCollisionExit(const Collision&) {}
void Balance::RandomSound() {}

void Balance::Describe(Describer& d) {
    d.Field("broisdeadlol", broisdeadlol);
    d.Field("force", force);
    d.Field("rose", rose);
}

}  // namespace fy
