// The templates of the sandbox's props (banana, wood, basketball, music box,
// table): bodies, colliders and behaviours, with the looks of prop_art; and
// the self-clearing sound objects. Each is built facing right at a positive
// scale; the spawn menu mirrors a clone by its scale where the orientation
// asks for it.
#include "common/sounds.h"
#include "common/trash.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "sandbox/props/aud.h"
#include "sandbox/props/banana.h"
#include "sandbox/props/effect_templates.h"
#include "sandbox/props/look.h"
#include "sandbox/props/music_dropper.h"
#include "sandbox/props/object.h"
#include "sandbox/props/prop_art.h"
#include "sandbox/props/templates.h"
#include "sandbox/props/woodder.h"

namespace fy {

using namespace look;

TemplateRef MakeBananaTemplate() {
    // Made once, shared by every banana cloned from this template.
    TemplateRef blood = MakeBloodMarkTemplate(), bits = MakeBananaBurstTemplate(),
                squish = MakeSoundObjectTemplate("SquishSound", {"squish"});
    return MakeTemplate("RealBanana", [blood, bits, squish](GameObject& g) {
        Body(g, 0.25f);
        auto& banana = g.AddComponent<Banana>();
        banana.Blood = blood;
        banana.Auido = squish;
        banana.BananaParticle = bits;
        for (const auto& p : props::BananaPieces()) PolyCollider(g, p);
        props::DrawBanana(g);
    });
}

TemplateRef MakeWoodTemplate() {
    return MakeTemplate("Wood", [](GameObject& g) {
        g.tag = "Object";
        Body(g, 1.5f);
        g.AddComponent<Object>();
        g.AddComponent<Woodder>();
        BoxCollider(g, {2.0f, 0.26f});
        props::DrawWood(g);
    });
}

TemplateRef MakeBasketballTemplate() {
    return MakeTemplate("BasketBall", [](GameObject& g) {
        auto& body = Body(g, 0.6f);
        body.angularDrag = 0.1f;
        auto& c = CircleCollider(g, props::kBasketballRadius);
        c.bounciness = 0.8f;
        c.friction = 0.6f;
        props::DrawBasketball(g);
    });
}

TemplateRef MakeMusicDropperTemplate() {
    return MakeTemplate("MusicDropper", [](GameObject& g) {
        Body(g, 2.0f);
        BoxCollider(g, {1.0f, 0.56f});
        props::DrawMusicDropper(g);
        auto& source = g.AddComponent<AudioSource>();
        source.volume = 0.8f;
        auto& dropper = g.AddComponent<MusicDropper>();
        const ClipLibrary& clips = ClipLibrary::Shared();
        for (const char* tune : {"tune1", "tune2", "tune3"})
            if (AudioClipRef clip = clips.Later(tune)) dropper.tunes.push_back(clip);
    });
}

TemplateRef MakeTableTemplate() {
    return MakeTemplate("Tables", [](GameObject& g) {
        g.tag = "Object";
        Body(g, 6.0f);
        g.AddComponent<Object>();
        BoxCollider(g, {2.2f, 0.16f}, {0, 0.45f});
        BoxCollider(g, {0.14f, 0.82f}, {-0.9f, -0.04f});
        BoxCollider(g, {0.14f, 0.82f}, {0.9f, -0.04f});
        props::DrawTable(g);
    });
}

TemplateRef MakeSoundObjectTemplate(const std::string& name,
                                    const std::vector<std::string>& clips) {
    std::vector<AudioClipRef> sounds;
    for (const std::string& clip : clips)
        if (AudioClipRef c = ClipLibrary::Shared().Later(clip)) sounds.push_back(c);
    return MakeTemplate(name, [sounds](GameObject& g) {
        g.AddComponent<AudioSource>();
        g.AddComponent<Aud>().sounds = sounds;
        // Gone a few seconds after it starts, when its clip has long ended.
        g.AddComponent<Trash>();
    });
}

TemplateRef MakeDeathSoundTemplate() {
    return MakeSoundObjectTemplate("DeathSound", {"groan", "groan2", "groan3"});
}

}  // namespace fy
