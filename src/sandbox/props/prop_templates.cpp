// The templates of the sandbox's props (banana, wood, basketball, music box,
// table) and its self-clearing sound objects. Each is built facing right at
// a positive scale; the spawn menu mirrors a clone by its scale where the
// orientation asks for it.
#include "common/trash.h"
#include "platform/audio/audio_source.h"
#include "common/sounds.h"
#include "platform/core/scene.h"
#include "sandbox/props/look.h"
#include "sandbox/props/music_dropper.h"
#include "sandbox/props/templates.h"

namespace fy {

using namespace look;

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

}  // namespace fy
