// The set of every template the sandbox spawns, as the sandbox scene hands
// it to its controller; tests and benchmarks build it the same way.
#include "sandbox/props/templates.h"

namespace fy {

SandboxTemplates MakeSandboxTemplates() {
    SandboxTemplates t;
    t.ragdollRight = MakeRagdollTemplate("RagdollBananaright", Facing::Right);
    t.ragdollLeft = MakeRagdollTemplate("RagdollBananaleft", Facing::Left);
    t.gunRight = MakeGunTemplate("RealGunR", Facing::Right);
    t.gunLeft = MakeGunTemplate("RealGunL", Facing::Left);
    t.knife = MakeKnifeTemplate();
    t.bomb = MakeBombTemplate();
    t.banana = MakeBananaTemplate();
    t.wood = MakeWoodTemplate();
    t.basketball = MakeBasketballTemplate();
    t.musicDropper = MakeMusicDropperTemplate();
    t.car = MakeCarTemplate();
    t.van = MakeVanTemplate();
    t.table = MakeTableTemplate();
    t.deathSound = MakeDeathSoundTemplate();
    t.squishSound = MakeSoundObjectTemplate("SquishSound", {"squish"});
    return t;
}

}  // namespace fy
