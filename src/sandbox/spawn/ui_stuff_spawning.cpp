// UIStuff's eleven spawn actions. Every clone lands at the world position of
// the spawn point, unrotated, and ends beneath the container so that one
// clear removes it. Nothing here is random and nothing is offset: two presses
// without moving the spawn point put two clones at the same point.
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "sandbox/spawn/ui_stuff.h"

namespace fy {

GameObject* UIStuff::OrientedSpawn(const TemplateRef& t, int mirrorIn) {
    const int orientation = rescaleobj;
    if (orientation != 1 && orientation != 2) return nullptr;
    Transform* spawnPoint = CamPos.get();
    if (!spawnPoint || !t) return nullptr;
    const Vec3 at = spawnPoint->Position();
    // Orientation 1 creates the clone inside the container at once; with the
    // container missing it stays at the top level, out of the clear's reach.
    Transform* parent = orientation == 1 ? Trash.get() : nullptr;
    GameObject* clone = scene().Instantiate(*t, at, 0, parent);
    Vec3 s = transform().LocalScale();
    if (orientation == mirrorIn) s.x = -s.x;
    clone->transform().SetLocalScale(s);
    if (Transform* container = Trash.get()) clone->transform().SetParent(container, true);
    SpawnPop();
    return clone;
}

GameObject* UIStuff::PlainSpawn(const TemplateRef& t) {
    Transform* spawnPoint = CamPos.get();
    if (!spawnPoint || !t) return nullptr;
    GameObject* clone = scene().Instantiate(*t, spawnPoint->Position(), 0);
    if (Transform* container = Trash.get()) clone->transform().SetParent(container, true);
    SpawnPop();
    return clone;
}

void UIStuff::SpawnPop() {
    if (AudioSystem* audio = engine().Get<AudioSystem>()) audio->Play(spawnSound, spawnVolume);
}

void UIStuff::BananaHuman() {
    // Every press counts, refused or not, before any check: the limit counts
    // requests, and each ragdoll reads its place in the count as it starts.
    ++amount;
    instantiatelimit = true;
    const TemplateRef* t = nullptr;
    Transform* parent = nullptr;
    if (rescaleobj == 1) {
        if (amount > kRagdollLimit) return;
        t = &RagdollBananaright;
        parent = Trash.get();
    } else if (rescaleobj == 2) {
        if (amount > kRagdollLimit) return;
        t = &RagdollBananaleft;
    } else {
        return;
    }
    Transform* spawnPoint = CamPos.get();
    if (!spawnPoint || !*t) return;
    GameObject* clone = scene().Instantiate(**t, spawnPoint->Position(), 0, parent);
    if (Transform* container = Trash.get()) clone->transform().SetParent(container, true);
    SpawnPop();
}

void UIStuff::GunnoObj() {
    if (rescaleobj == 1)
        PlainSpawn(RealGunL);
    else if (rescaleobj == 2)
        PlainSpawn(RealGunR);
}

void UIStuff::CarBoi() {
    OrientedSpawn(CarBoii, 2);
}
void UIStuff::VanBoi() {
    OrientedSpawn(VanBoii, 2);
}
void UIStuff::Woodd() {
    OrientedSpawn(Wood, 1);
}
void UIStuff::Knofe() {
    OrientedSpawn(Knifes, 1);
}

void UIStuff::Bamb() {
    // The bomb goes by its own clock, wherever it has been dragged to; an
    // earlier clear simply removes it sooner.
    if (GameObject* bomb = OrientedSpawn(Bombs, 1)) scene().Destroy(bomb, kBombLifetime);
}

void UIStuff::Table() {
    PlainSpawn(Tables);
}
void UIStuff::BananaRealOne() {
    OrientedSpawn(RealBanana, 2);
}
void UIStuff::MusicDropp() {
    OrientedSpawn(MusicDropper, 2);
}
void UIStuff::BasketBalll() {
    OrientedSpawn(BasketBall, 2);
}

}  // namespace fy
