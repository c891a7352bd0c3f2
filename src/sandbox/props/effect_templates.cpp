// The blood mark and the banana burst, in the sandbox's palette.
#include "sandbox/props/effect_templates.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/view/particles.h"
#include "platform/view/shape_renderer.h"
#include "sandbox/props/look.h"

namespace fy {

using namespace look;

namespace {

// Over the ragdolls' front limbs (26) and below the props (40 and up).
constexpr int kBloodOrder = 28;
constexpr int kBurstOrder = 45;

constexpr Color kBlood = Color::Hex(0x9b1b30);
constexpr Color kBloodDark = Color::Hex(0x5e0b1a);

}  // namespace

TemplateRef MakeBloodMarkTemplate() {
    return MakeTemplate("BloodMark", [](GameObject& g) {
        // A splat, darker at its heart. Few shapes: marks stay on the parts
        // (up to kMarksPerPart each), and a ragdoll under fire carries dozens.
        g.AddComponent<MarkCap>().perPart = kMarksPerPart;
        Disc(g, 0.12f, {0, 0}, kBlood, kBloodOrder, false);
        Disc(g, 0.07f, {0.12f, 0.06f}, kBlood, kBloodOrder, false);
        Disc(g, 0.065f, {-0.015f, 0.015f}, kBloodDark, kBloodOrder + 1, false);
        // And a spurt of droplets that falls away.
        auto& drops = g.AddComponent<ParticleSystem>();
        drops.sortingOrder = kBloodOrder + 1;
        drops.count = 14;
        drops.lifetime = 0.5f;
        drops.lifetimeJitter = 0.4f;
        drops.speedMin = 2;
        drops.speedMax = 5;
        drops.angle = 90;
        drops.spread = 160;
        drops.sizeStart = 0.13f;
        drops.sizeEnd = 0.04f;
        drops.colorStart = Color::Hex(0xb3152b);
        drops.colorEnd = Color::Hex(0x7a0f20, 0.6f);
    });
}

namespace {

// A mark lands at its part's centre, so a part's marks differ only in how
// they are turned, and a disc round a mark's own centre is the same disc on
// every one of them: drawn by each, it would cover the same pixels, in the
// same colour at the same depth, up to eight times a part. Only the oldest of
// the marks that sit together draws it; each newer one draws its other
// shapes. `marks` are one part's marks of one template, oldest first.
bool Together(const Transform& a, const Transform& b) {
    constexpr float kNear = 1e-4f;  // units: a hundredth of a pixel at the closest zoom
    const Vec3 p = a.LocalPosition() - b.LocalPosition();
    const Vec3 s = a.LocalScale() - b.LocalScale();
    return std::fabs(p.x) < kNear && std::fabs(p.y) < kNear && std::fabs(s.x) < kNear &&
           std::fabs(s.y) < kNear;
}

bool CentredDisc(const ShapeRenderer& r) {
    return r.shape == ShapeRenderer::Shape::Circle && r.offset.x == 0 && r.offset.y == 0;
}

void DrawCoincidingDiscsOnce(const std::vector<GameObject*>& marks) {
    for (size_t j = 0; j < marks.size(); ++j) {
        bool covered = false;
        for (size_t k = 0; k < j && !covered; ++k)
            covered = Together(marks[k]->transform(), marks[j]->transform());
        for (ShapeRenderer* r : marks[j]->GetComponents<ShapeRenderer>())
            if (CentredDisc(*r)) r->enabled = !covered;
    }
}

}  // namespace

GameObject* HangMark(const TemplateRef& mark, GameObject& part) {
    if (!mark) return nullptr;
    Transform& at = part.transform();
    Scene& s = part.scene();
    GameObject* clone = s.Instantiate(*mark, at.Position(), 0);
    clone->transform().SetParent(&at, true);
    const MarkCap* cap = clone->GetComponent<MarkCap>();
    if (!cap || cap->perPart <= 0) return clone;
    // Children keep the order they came in: the first marks are the oldest,
    // and all but the newest `perPart` go at the frame's end. One already
    // due to go is asked again at no cost, so two strikes in one frame
    // remove two.
    const size_t keep = static_cast<size_t>(cap->perPart);
    const std::string name = clone->name;
    std::vector<GameObject*> marks;
    for (Transform* child : at.Children()) {
        GameObject& g = child->gameObject();
        if (g.name == name && !g.IsDestroyed()) marks.push_back(&g);
    }
    const size_t first = marks.size() > keep ? marks.size() - keep : 0;
    for (size_t k = 0; k < first; ++k) s.Destroy(marks[k]);
    DrawCoincidingDiscsOnce({marks.begin() + static_cast<long>(first), marks.end()});
    return clone;
}

void MarkCap::Describe(Describer& d) {
    d.Field("perPart", perPart);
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
