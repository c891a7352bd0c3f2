// The blood mark and the banana burst, in the sandbox's palette.
#include "sandbox/props/effect_templates.h"

#include "platform/view/particles.h"
#include "sandbox/props/look.h"

namespace fy {

using namespace look;

namespace {

// Above every ragdoll part (20 to 27) and below the props (40 and up).
constexpr int kBloodOrder = 30;
constexpr int kBurstOrder = 45;

constexpr Color kBlood = Color::Hex(0xb3001b);
constexpr Color kBloodDark = Color::Hex(0x6e0010);

}  // namespace

TemplateRef MakeBloodMarkTemplate() {
    return MakeTemplate("BloodMark", [](GameObject& g) {
        // A splat narrower than the thinnest limb (0.15 units) at its heart,
        // with drops flung off to the sides; a darker rim for the outline.
        Disc(g, 0.085f, {}, kBloodDark, kBloodOrder, false);
        Disc(g, 0.07f, {}, kBlood, kBloodOrder + 1, false);
        Disc(g, 0.045f, {0.08f, 0.05f}, kBlood, kBloodOrder + 1, false);
        Disc(g, 0.035f, {-0.07f, -0.06f}, kBlood, kBloodOrder + 1, false);
        Disc(g, 0.022f, {0.13f, -0.03f}, kBlood, kBloodOrder + 1, false);
        Disc(g, 0.018f, {-0.05f, 0.11f}, kBloodDark, kBloodOrder + 1, false);
    });
}

TemplateRef MakeBananaBurstTemplate() {
    return MakeTemplate("BananaParticle", [](GameObject& g) {
        ParticleSystem& pulp = g.AddComponent<ParticleSystem>();
        pulp.count = 22;
        pulp.lifetime = 0.28f;
        pulp.lifetimeJitter = 0.3f;
        pulp.speedMin = 2.5f;
        pulp.speedMax = 7;
        pulp.spread = 360;
        pulp.emitRadius = 0.2f;
        pulp.gravity = {0, -14};
        pulp.damping = 2;
        pulp.sizeStart = 0.2f;
        pulp.sizeEnd = 0.06f;
        pulp.colorStart = Color::Hex(0xfff3c4);
        pulp.colorEnd = Color::Hex(0xf2d98a, 0.2f);
        pulp.sortingOrder = kBurstOrder;

        ParticleSystem& peel = g.AddComponent<ParticleSystem>();
        peel.count = 10;
        peel.lifetime = 0.28f;
        peel.lifetimeJitter = 0.2f;
        peel.speedMin = 3;
        peel.speedMax = 6;
        peel.angle = 90;
        peel.spread = 200;  // mostly upward: the peel flies off the top
        peel.emitRadius = 0.15f;
        peel.gravity = {0, -14};
        peel.sizeStart = 0.16f;
        peel.sizeEnd = 0.08f;
        peel.colorStart = Color::Hex(0xffe135);
        peel.colorEnd = Color::Hex(0xe0b020, 0.3f);
        peel.sortingOrder = kBurstOrder + 1;
    });
}

}  // namespace fy
