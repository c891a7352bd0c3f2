// The game's project settings on the real engine loop: the ragdoll layers
// after the engine's own, a figure's layer keeping its own parts apart
// while two figures and the yard collide, bullets passing through bullets
// only, and the world's gravity and step.
#include "game/project_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine_all.h"
#include "platform/physics/physics.h"
#include "support/game_config.h"

namespace fy {
namespace {

TEST(GameProjectSettings, EightRagdollLayersAfterTheEnginesOwnThenTheSensorsAndBullets) {
    Engine e(test::GameConfig());
    const char* names[] = {"Default", "TransparentFX", "Ignore Raycast", "Water",        "UI",
                           "Player",  "Player1",       "Player2",        "Player3",      "Player4",
                           "Player5", "Player6",       "Player7",        "GroundSensor", "Bullets"};
    ASSERT_EQ(Layers::Count(), 15);
    for (int k = 0; k < 15; ++k) EXPECT_EQ(Layers::LayerToName(k), names[k]);
    EXPECT_EQ(e.fixedDeltaTime(), 0.02f);
    EXPECT_EQ(e.project().velocityIterations, 8);
    EXPECT_EQ(e.project().positionIterations, 3);
}

// A crate dropped on a floor, each on a layer: whether it lands.
TEST(GameProjectSettings, ARagdollLayerIgnoresItselfAndTheSensorsAndBulletsIgnoreBullets) {
    struct Case {
        const char* floor;
        const char* crate;
        bool lands;
    };
    const Case cases[] = {
        {"Player", "Player", false},
        {"Player5", "Player5", false},
        {"Player7", "Player7", false},
        {"Player3", "Player4", true},
        {"Player", "Player7", true},
        {"Default", "Player2", true},
        {"Player6", "Default", true},
        {"Default", "Default", true},
        // Ground sensors feel the world, neither ragdolls nor each other.
        {"Default", "GroundSensor", true},
        {"GroundSensor", "Player", false},
        {"Player6", "GroundSensor", false},
        {"GroundSensor", "GroundSensor", false},
        // Bullets meet everything but bullets.
        {"Bullets", "Bullets", false},
        {"Default", "Bullets", true},
        {"Bullets", "Default", true},
        {"Player2", "Bullets", true},
        {"Bullets", "GroundSensor", true},
    };
    for (const Case& c : cases) {
        Engine e(test::GameConfig());
        InstallPhysics(e);
        e.LoadSceneNow("layers", [&](Scene& s) {
            GameObject& floor = s.CreateObject("floor");
            floor.AddComponent<BoxCollider2D>().size = {6, 1};
            floor.SetLayer(std::string(c.floor));
            GameObject& crate = s.CreateObject("crate");
            crate.transform().SetPosition({0, 2, 0});
            crate.AddComponent<Rigidbody2D>();
            crate.AddComponent<BoxCollider2D>();
            crate.SetLayer(std::string(c.crate));
        });
        for (int k = 0; k < 90; ++k) e.Tick();
        const float y = e.scene()->Find("crate")->transform().Position().y;
        if (c.lands)
            EXPECT_NEAR(y, 1, 0.03f) << c.floor << " / " << c.crate;
        else
            EXPECT_LT(y, -2) << c.floor << " / " << c.crate;
        EXPECT_EQ(Physics2D::gravity(), (Vec2{0, -9.81f}));
    }
}

}  // namespace
}  // namespace fy
