// The music box's landing tune: one tune per landing, none while it rests or
// for a gentle touch, and no second tune over one still playing.
#include "sandbox/props/music_dropper.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_system.h"
#include "platform/core/engine_all.h"
#include "platform/physics/physics.h"
#include "sandbox/props/templates.h"
#include "support/game_config.h"

namespace fy {
namespace {

// Drops a music box onto flat ground in a small engine with physics and audio, then counts the
// tunes that started. The ground is 2 tall and centred at y = -1, so its top lies at 0. Tunes
// counts over the whole run, so a test that wants no further tune expects an unchanged total.
struct Yard {
    Engine e{test::GameConfig()};
    AudioSystem* audio = nullptr;
    Yard() {
        InstallPhysics(e);
        audio = &InstallAudio(e, false);
        e.LoadSceneNow("yard", [](Scene& s) {
            GameObject& ground = s.CreateObject("Ground");
            ground.transform().SetLocalPosition({0, -1, 0});
            ground.AddComponent<Rigidbody2D>().bodyType = Rigidbody2D::BodyType::Static;
            ground.AddComponent<BoxCollider2D>().size = {40, 2};
        });
    }
    GameObject* Drop(float height) {
        GameObject* box =
            e.scene()->Instantiate(*MakeMusicDropperTemplate(), Vec3{0, 0.28f + height, 0}, 0);
        e.Tick();
        return box;
    }
    void Seconds(float s) {
        // The small allowance keeps float rounding from adding a tick when the clock stops a hair
        // short of the target.
        float until = e.time() + s;
        while (e.time() + 1e-4f < until) e.Tick();
    }
    int Tunes() const {
        int n = 0;
        for (const PlayedSound& p : audio->Played()) n += p.clip.rfind("tune", 0) == 0;
        return n;
    }
};

TEST(MusicDropper, PlaysOneTuneWhenItLandsAndNoneWhileResting) {
    Yard y;
    GameObject* box = y.Drop(3);
    y.Seconds(0.5f);
    EXPECT_EQ(y.Tunes(), 0);  // still falling
    y.Seconds(1.0f);
    EXPECT_EQ(y.Tunes(), 1);
    MusicDropper* d = box->GetComponent<MusicDropper>();
    EXPECT_EQ(d->landings, 1);
    EXPECT_EQ(d->lastTune.rfind("tune", 0), 0u);
    y.Seconds(6);
    EXPECT_EQ(y.Tunes(), 1);
}

TEST(MusicDropper, AGentleTouchIsNoLanding) {
    Yard y;
    y.Drop(0.02f);
    y.Seconds(2);
    EXPECT_EQ(y.Tunes(), 0);
}

TEST(MusicDropper, ALandingDuringATuneAddsNoneAndALaterOneDoes) {
    Yard y;
    GameObject* box = y.Drop(3);
    const MusicDropper& d = *box->GetComponent<MusicDropper>();
    // Puts the box back near its first height of 3.28, level and at rest, so this fall takes about
    // as long as the first.
    auto lift = [&] {
        box->transform().SetPosition({0, 3.3f, 0});
        box->transform().SetRotation(0);
        box->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
    };
    y.Seconds(1.2f);
    ASSERT_EQ(d.landings, 1);
    lift();  // lands again while the first tune (about two seconds) plays
    y.Seconds(1.2f);
    // The second landing is neither counted nor queued: landings goes up only when a tune starts.
    EXPECT_EQ(d.landings, 1);
    // By 4.4 s the first tune, begun before 1.2 s, has ended.
    y.Seconds(2);
    lift();
    y.Seconds(1.2f);
    EXPECT_EQ(d.landings, 2);
    EXPECT_EQ(y.Tunes(), 2);
}

}  // namespace
}  // namespace fy
