// The templates of the sandbox's weapons: the gun in its two facings, the
// knife and the bomb: their bodies and looks, armed with the behaviours that
// fire, stab and explode (weapon_effects).
#include "common/randomname.h"
#include "platform/core/scene.h"
#include "sandbox/props/look.h"
#include "sandbox/props/templates.h"
#include "sandbox/weapons/weapon_effects.h"

namespace fy {

using namespace look;

TemplateRef MakeGunTemplate(const std::string& name, Facing facing) {
    const float dir = static_cast<float>(facing);
    return MakeTemplate(name, [dir](GameObject& g) {
        g.tag = "Gun";
        Body(g, 1.0f);
        BoxCollider(g, {1.02f, 0.24f}, {0.2f * dir, 0.09f});
        PolyCollider(
            g, Mirrored({{-0.28f, 0.0f}, {-0.06f, 0.0f}, {-0.13f, -0.34f}, {-0.35f, -0.34f}}, dir));
        Poly(g, Mirrored({{-0.28f, 0.0f}, {-0.06f, 0.0f}, {-0.13f, -0.34f}, {-0.35f, -0.34f}}, dir),
             kWoodDark, kPropOrder);
        Box(g, {0.16f, 0.05f}, {0.02f * dir, -0.07f}, kSteel, kPropOrder);  // trigger guard
        Box(g, {0.3f, 0.12f}, {0.57f * dir, 0.1f}, kSteelLight, kPropOrder + 1, 0.02f);
        Box(g, {0.8f, 0.22f}, {0.08f * dir, 0.09f}, kSteel, kPropOrder + 2, 0.04f);
        Box(g, {0.5f, 0.035f}, {0.08f * dir, 0.15f}, kSteelLight, kPropOrder + 3, 0,
            false);  // slide groove
        // Bullets leave just beyond the muzzle (clear of the gun's own
        // collider), along the fire point's right axis (a left-facing gun
        // fires along its fire point's left).
        GameObject& firePos = g.scene().CreateObject("FirePos", &g.transform());
        firePos.transform().SetLocalPosition({0.82f * dir, 0.1f, 0});
        // Clones of one gun must not share a name: the hand and the aiming
        // joystick find the held gun again by it.
        g.AddComponent<Randomname>();
        ArmGun(g, firePos.transform(), dir);
    });
}

TemplateRef MakeKnifeTemplate() {
    return MakeTemplate("Knifes", [](GameObject& g) {
        auto& body = Body(g, 0.3f);
        body.continuous = true;  // a thrown knife is fast and thin
        const std::vector<Vec2> blade = {
            {-0.08f, -0.06f}, {0.42f, -0.06f}, {0.64f, 0.05f}, {-0.08f, 0.075f}};
        PolyCollider(g, blade);
        BoxCollider(g, {0.4f, 0.13f}, {-0.3f, 0});
        Poly(g, blade, kBlade, kPropOrder + 1);
        Box(g, {0.5f, 0.02f}, {0.15f, 0.035f}, kSteelLight, kPropOrder + 2, 0,
            false);  // the edge's shine
        Box(g, {0.4f, 0.13f}, {-0.3f, 0}, kWoodDark, kPropOrder, 0.04f);
        Box(g, {0.06f, 0.22f}, {-0.1f, 0}, kSteel, kPropOrder + 3, 0.02f);
        ArmKnife(g);
    });
}

TemplateRef MakeBombTemplate() {
    return MakeTemplate("Bombs", [](GameObject& g) {
        Body(g, 0.8f);
        CircleCollider(g, 0.32f);
        Disc(g, 0.32f, {}, Color::Hex(0x2b2d42), kPropOrder);
        Disc(g, 0.08f, {-0.12f, 0.12f}, Color::Hex(0x5c6079), kPropOrder + 1, false);  // shine
        Box(g, {0.18f, 0.1f}, {0.1f, 0.32f}, kSteel, kPropOrder + 1, 0.02f);
        Poly(g, {{0.12f, 0.36f}, {0.17f, 0.36f}, {0.26f, 0.52f}, {0.21f, 0.54f}}, kWoodLight,
             kPropOrder + 2);
        Disc(g, 0.06f, {0.25f, 0.56f}, Color::Hex(0xffb703), kPropOrder + 3, false);  // the spark
        Disc(g, 0.03f, {0.25f, 0.56f}, Color::Hex(0xfff3b0), kPropOrder + 4, false);
        ArmBomb(g);
    });
}

}  // namespace fy
