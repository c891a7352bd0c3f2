// The templates of the sandbox's props and weapons (guns, knife, bomb,
// banana, wood, basketball, music box, table) and its self-clearing sound
// objects, and the set of every template the sandbox spawns. Everything is
// built facing right at a positive scale; the spawn menu mirrors a clone by
// its scale where the orientation asks for it.
#include "scenes/sandbox_templates.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/clip_library.h"
#include "platform/core/scene.h"
#include "sandbox/ragdoll/music_dropper.h"
#include "sandbox/weapons/weapon_effects.h"
#include "scenes/sandbox_look.h"
#include "shell/randomname.h"
#include "shell/trash.h"

namespace fy {

using namespace look;

namespace {
constexpr int kPropOrder =
    40;  // props draw in front of ragdolls' back limbs, behind the front ones
}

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

TemplateRef MakeBananaTemplate() {
    return MakeTemplate("RealBanana", [](GameObject& g) {
        Body(g, 0.25f);
        // Three convex pieces along the curve, stem at the right end.
        const std::vector<Vec2> pieces[] = {
            {{-0.48f, 0.16f}, {-0.22f, -0.06f}, {-0.18f, 0.08f}, {-0.44f, 0.24f}},
            {{-0.22f, -0.06f}, {0.12f, -0.08f}, {0.12f, 0.07f}, {-0.18f, 0.08f}},
            {{0.12f, -0.08f}, {0.42f, 0.08f}, {0.37f, 0.18f}, {0.12f, 0.07f}},
        };
        for (const auto& p : pieces) {
            PolyCollider(g, p);
            Poly(g, p, Color::Hex(0xffe135), kPropOrder, false);
        }
        Poly(g, {{-0.2f, 0.0f}, {0.12f, -0.02f}, {0.12f, 0.02f}, {-0.19f, 0.04f}},
             Color::Hex(0xf2c500), kPropOrder + 1, false);
        Poly(g, {{0.37f, 0.14f}, {0.45f, 0.19f}, {0.42f, 0.26f}, {0.34f, 0.2f}},
             Color::Hex(0x6b4f1d), kPropOrder + 1);
        Disc(g, 0.035f, {-0.47f, 0.2f}, Color::Hex(0x3b2a14), kPropOrder + 1, false);
    });
}

TemplateRef MakeWoodTemplate() {
    return MakeTemplate("Wood", [](GameObject& g) {
        g.tag = "Object";
        Body(g, 1.5f);
        BoxCollider(g, {2.0f, 0.26f});
        Box(g, {2.0f, 0.26f}, {}, kWoodLight, kPropOrder, 0.03f);
        Box(g, {1.3f, 0.025f}, {-0.25f, 0.05f}, kWoodDark, kPropOrder + 1, 0, false);
        Box(g, {0.9f, 0.025f}, {0.3f, -0.06f}, kWoodDark, kPropOrder + 1, 0, false);
        Disc(g, 0.06f, {0.62f, 0.04f}, kWoodDark, kPropOrder + 2, false);  // a knot near one end
    });
}

TemplateRef MakeBasketballTemplate() {
    return MakeTemplate("BasketBall", [](GameObject& g) {
        auto& body = Body(g, 0.6f);
        body.angularDrag = 0.1f;
        auto& c = CircleCollider(g, 0.36f);
        c.bounciness = 0.8f;
        c.friction = 0.6f;
        Disc(g, 0.36f, {}, Color::Hex(0xf08a24), kPropOrder);
        Box(g, {0.03f, 0.7f}, {}, kOutline, kPropOrder + 1, 0, false);
        Box(g, {0.7f, 0.03f}, {}, kOutline, kPropOrder + 1, 0, false);
        Box(g, {0.03f, 0.5f}, {0.2f, 0}, kOutline, kPropOrder + 1, 0, false);
        Box(g, {0.03f, 0.5f}, {-0.2f, 0}, kOutline, kPropOrder + 1, 0, false);
        Disc(g, 0.07f, {0.13f, 0.15f}, Color::Hex(0xffc48a), kPropOrder + 2,
             false);  // shine, upper right
    });
}

TemplateRef MakeMusicDropperTemplate() {
    return MakeTemplate("MusicDropper", [](GameObject& g) {
        Body(g, 2.0f);
        BoxCollider(g, {1.0f, 0.56f});
        Poly(g, {{0.33f, 0.27f}, {0.37f, 0.27f}, {0.58f, 0.66f}, {0.55f, 0.68f}}, kSteelLight,
             kPropOrder - 1);  // aerial
        Box(g, {0.06f, 0.16f}, {-0.3f, 0.32f}, kSteel, kPropOrder - 1);
        Box(g, {0.06f, 0.16f}, {0.3f, 0.32f}, kSteel, kPropOrder - 1);
        Box(g, {0.66f, 0.06f}, {0, 0.4f}, kSteel, kPropOrder - 1, 0.02f);  // handle
        Box(g, {1.0f, 0.56f}, {}, Color::Hex(0x7b2cbf), kPropOrder, 0.08f);
        for (float x : {-0.28f, 0.28f}) {
            Disc(g, 0.17f, {x, -0.04f}, Color::Hex(0x22223b), kPropOrder + 1);
            Disc(g, 0.07f, {x, -0.04f}, Color::Hex(0x9a8c98), kPropOrder + 2, false);
        }
        Box(g, {0.22f, 0.12f}, {0, 0.13f}, Color::Hex(0x72efdd), kPropOrder + 1, 0.02f);
        auto& source = g.AddComponent<AudioSource>();
        source.volume = 0.8f;
        auto& dropper = g.AddComponent<MusicDropper>();
        const ClipLibrary& clips = ClipLibrary::Shared();
        for (const char* tune : {"tune1", "tune2", "tune3"})
            if (AudioClipRef clip = clips.Get(tune)) dropper.tunes.push_back(clip);
    });
}

TemplateRef MakeTableTemplate() {
    return MakeTemplate("Tables", [](GameObject& g) {
        g.tag = "Object";
        Body(g, 6.0f);
        BoxCollider(g, {2.2f, 0.16f}, {0, 0.45f});
        BoxCollider(g, {0.14f, 0.82f}, {-0.9f, -0.04f});
        BoxCollider(g, {0.14f, 0.82f}, {0.9f, -0.04f});
        Box(g, {0.14f, 0.82f}, {-0.9f, -0.04f}, kWoodDark, kPropOrder);
        Box(g, {0.14f, 0.82f}, {0.9f, -0.04f}, kWoodDark, kPropOrder);
        Box(g, {1.66f, 0.08f}, {0, 0.22f}, kWoodDark, kPropOrder);  // the rail under the top
        Box(g, {2.2f, 0.16f}, {0, 0.45f}, kWoodLight, kPropOrder + 1, 0.03f);
    });
}

TemplateRef MakeSoundObjectTemplate(const std::string& name) {
    return MakeTemplate(name, [](GameObject& g) {
        g.AddComponent<AudioSource>();
        // The sound behaviour that picks and plays the clip joins with the
        // impacts; the object is gone a few seconds after it starts either way.
        g.AddComponent<Trash>();
    });
}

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
    t.deathSound = MakeSoundObjectTemplate("DeathSound");
    t.stabSound = MakeSoundObjectTemplate("StabSound");
    t.shotSound = MakeSoundObjectTemplate("ShotSound");
    t.impactSound = MakeSoundObjectTemplate("ImpactSound");
    t.explosionSound = MakeSoundObjectTemplate("ExplosionSound");
    t.squishSound = MakeSoundObjectTemplate("SquishSound");
    return t;
}

}  // namespace fy
