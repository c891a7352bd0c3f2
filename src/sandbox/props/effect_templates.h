// The sandbox's short-lived effect objects: the blood mark a struck ragdoll
// part carries from then on, and the burst of bits a breakable prop leaves.
// Both are drawing only (no body, no collider), so they never push anything
// and never become a shape of the part they ride on.
#pragma once

#include "platform/core/template.h"

namespace fy {

TemplateRef MakeBloodMarkTemplate();
// The bits of a burst banana: flung pulp and peel that fall and fade within
// the 0.3 s their object lives.
TemplateRef MakeBananaBurstTemplate();

}  // namespace fy
