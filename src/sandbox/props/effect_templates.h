// The sandbox's short-lived effect objects: the blood mark a struck ragdoll
// part carries from then on, and the burst of bits a breakable prop leaves.
// Both are drawing only (no body, no collider), so they never push anything
// and never become a shape of the part they ride on.
#pragma once

#include "platform/core/component.h"
#include "platform/core/template.h"

namespace fy {

// The sandbox's blood mark, capped at kMarksPerPart a part (MarkCap).
TemplateRef MakeBloodMarkTemplate();

// The cap the sandbox's blood mark carries. Marks stay on their part, and
// under sustained fire (twenty guns into six figures) they would pile up
// without end, thousands an hour, each object held and drawn every frame;
// eight already cover a limb, so a new one past them takes the place of the
// part's oldest.
inline constexpr int kMarksPerPart = 8;

// On a mark template's root: the most marks of that template one part
// carries. A mark template without it leaves every mark on its part.
class MarkCap : public Component {
public:
    FY_COMPONENT(MarkCap)

    int perPart = kMarksPerPart;  // 0 or less: no cap

    void Describe(Describer& d) override;
};

// Clones `mark` at the part's position, unrotated, and hangs it beneath the
// part keeping its world placement, so that it travels with the part; then,
// when the mark carries a MarkCap, removes the part's oldest marks of that
// template past its cap; of the capped marks that sit together on the part,
// only the oldest draws their shared centred disc. Null (and nothing shown)
// when the scene supplies no mark.
GameObject* HangMark(const TemplateRef& mark, GameObject& part);
// The bits of a burst banana: flung pulp and peel that fall and fade within
// the 0.3 s their object lives.
TemplateRef MakeBananaBurstTemplate();

}  // namespace fy
