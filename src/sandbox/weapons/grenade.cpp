// Grenade: the fuse as a timed sequence, and its blast.
#include "sandbox/weapons/grenade.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "sandbox/weapons/explode.h"
#include "sandbox/weapons/wait_left.h"

namespace fy {

// Burns a fuse once, then sets off the effect, the sound and the blast. Start fixes the end time
// and launches the sequence, while DescribeState exposes the time left and the spent mark. Values
// written there before Start decide whether the fuse burns whole, resumes or stays out.
void Grenade::Start() {
    if (spent_) return;
    due_ = engine().timeExact() + (left_ < 0 ? kFuse : left_);
    StartCoroutine(Wtf());
}

// Ends with the grenade's object: a grenade cleared early never goes off.
Sequence Grenade::Wtf() {
    // A restored fuse with 1.2 seconds left, started at game time 10, ends at 11.2.
    if (left_ < 0)
        co_await WaitSeconds{kFuse};
    else
        co_await WaitUntilTime{due_};
    spent_ = true;
    const Vec3 at = transform().Position();
    GameObject* effect = Particlee ? scene().Instantiate(*Particlee, at, 0) : nullptr;
    if (Aud) scene().Instantiate(*Aud, at, 0);
    if (effect) scene().Destroy(effect, kEffectLife);
    Explode();
}

void Grenade::Explode() {
    // Zero pushes is a valid blast with nothing near; only -1 leads to the error, logged once
    // however often this is called.
    if (fy::Explode(transform().Position().xy(), power, radius) >= 0 || reported_) return;
    reported_ = true;
    LogLine(LogLevel::Error) << "Grenade on " << name() << ": a blast of power " << power
                             << " and radius " << radius << " cannot go off; it pushes nothing";
}

void Grenade::DescribeState(Describer& d) {
    WaitLeftField(d, "fuseLeft", due_, engine().timeExact(), kFuse, left_);
    d.Field("spent", spent_);
}

void Grenade::Describe(Describer& d) {
    d.Field("power", power);
    d.Field("Aud", Aud);
    d.Field("radius", radius);
    d.Field("Particlee", Particlee);
    d.Action("Explode", this, &Grenade::Explode);
}

}  // namespace fy
