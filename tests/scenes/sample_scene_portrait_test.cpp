// The sandbox held upright, as a player meets it on a phone: the figures big
// enough to see and things spawned from the menu dropping a short way onto
// the ground in view; held sideways, nothing of this changes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/ads/ad_client.h"
#include "platform/core/engine_all.h"
#include "platform/physics/physics.h"
#include "platform/view/camera_fit.h"
#include "sandbox/spawn/spawn_height.h"
#include "support/sandbox_game.h"

namespace fy::sandbox_test {
namespace {

// On the ground: the game time at which a spawned thing first touched it.
struct GroundTouch : Behaviour {
    FY_COMPONENT(GroundTouch)
    Ref<Transform> container;
    float first = -1;
    void OnCollisionEnter(const Collision& c) override {
        if (first >= 0 || !c.gameObject || !container) return;
        for (const Transform* t = &c.gameObject->transform(); t; t = t->Parent())
            if (t == container.get()) {
                first = engine().time();
                return;
            }
    }
};

struct Phone {
    int w, h;
};
// 390 by 844 points at one, two and three pixels a point, and a tall
// screen of another shape.
const Phone kUpright[] = {{390, 844}, {780, 1688}, {1170, 2532}, {720, 1280}};

std::string Size(Phone p) {
    return std::to_string(p.w) + "x" + std::to_string(p.h);
}

// Spawns through the menu as a player does, once the curtain has opened;
// the game time of the spawn.
float SpawnFromTheMenu(SandboxGame& g, const SpawnCase& c) {
    EXPECT_EQ(g.Play(std::string("frames 40\nbutton MenuPanelOpen\nbutton ") + c.tab +
                     "\nbutton " + c.action + "\n"),
              0);
    EXPECT_EQ(g.trash().ChildCount(), 1) << c.action;
    return g.e->time();
}

// The top of a figure's skull, world units.
float HeadTop(GameObject& figure) {
    for (CircleCollider2D* c : figure.GetComponentsInChildren<CircleCollider2D>())
        if (c->gameObject().name == "Head")
            return c->transform().TransformPoint({c->offset.x, c->offset.y, 0}).y + c->radius;
    ADD_FAILURE() << "no head";
    return 0;
}

TEST(SampleScenePortrait, AStandingFigureIsATenthOfTheScreensHeightAtLeast) {
    for (Phone p : kUpright) {
        SCOPED_TRACE(Size(p));
        SandboxGame g("SampleScene", p.w, p.h, Platform::Android);
        SpawnFromTheMenu(g, kSpawnCases[0]);
        ASSERT_EQ(g.Play("button UnMenuPanel\n"), 0);
        g.Seconds(4);
        GameObject& figure = g.trash().Children().front()->gameObject();
        const float top = HeadTop(figure);
        ASSERT_GT(top, 2.4f) << "the figure stands";
        const Camera& cam = *Camera::Main(g.scene());
        const float tall =
            cam.WorldToScreenPoint({0, top, 0}).y - cam.WorldToScreenPoint({0, 0, 0}).y;
        EXPECT_GE(tall, p.h / 10.f) << "the figure is " << tall << " pixels tall";
        // It stands in the middle of the view, above the banner.
        const Vec3 feet = cam.WorldToScreenPoint({figure.transform().Position().x, 0, 0});
        EXPECT_GT(feet.x, 0.25f * p.w);
        EXPECT_LT(feet.x, 0.75f * p.w);
        EXPECT_GT(feet.y, AdClient::BannerHeight(p.w, p.h));
        EXPECT_EQ(g.Problems(), 0);
    }
}

// Each thing spawned from the menu appears below the open menu and above
// the banner, and touches the ground soon: a figure within about 0.7 s, the
// props (from the same point, with less of them below it) within 0.95 s.
TEST(SampleScenePortrait, ASpawnReachesTheGroundQuicklyAndInView) {
    for (Phone p : kUpright) {
        for (const SpawnCase& c : kSpawnCases) {
            SCOPED_TRACE(Size(p) + " " + c.action);
            SandboxGame g("SampleScene", p.w, p.h, Platform::Android);
            GroundTouch& touch = g.scene().Find("Ground")->AddComponent<GroundTouch>();
            touch.container = &g.trash();
            const float spawned = SpawnFromTheMenu(g, c);
            const Camera& cam = *Camera::Main(g.scene());
            Ref<GameObject> thing = &g.trash().Children().front()->gameObject();
            const Vec3 at = cam.WorldToScreenPoint(thing->transform().Position());
            EXPECT_GT(at.y, AdClient::BannerHeight(p.w, p.h));
            EXPECT_LT(at.y, 0.6f * p.h);  // below the open menu
            EXPECT_NEAR(at.x, 0.5f * p.w, 1);
            while (touch.first < 0 && g.e->time() < spawned + 2) g.e->Tick();
            ASSERT_GE(touch.first, 0) << "never touched the ground";
            // A figure hangs 1.72 below its root, so it falls 2.68; the props
            // are small about theirs and fall nearly the point's height.
            const bool figure = std::string(c.action) == "BananaHuman";
            EXPECT_LE(touch.first - spawned, figure ? 0.75f : 0.95f);
        }
    }
}

// The spawn point follows the view: a fresh visit on a turned screen and a
// visit turned to it place it alike, and the player's pans carry it along.
TEST(SampleScenePortrait, TheSpawnPointIsPlacedForTheScreenAndRidesWithTheView) {
    struct Case {
        Phone screen;
        float spawnY;  // world height of the spawn point in the fitted view
    };
    const Case cases[] = {{{390, 844}, 4.4f}, {{720, 1280}, 4.4f}, {{1000, 1001}, 4.4f},
                          {{1280, 720}, 6}, {{844, 390}, 6}, {{2532, 1170}, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Size(c.screen));
        SandboxGame fresh("SampleScene", c.screen.w, c.screen.h);
        fresh.e->Tick();
        EXPECT_NEAR(fresh.ui().CamPos->Position().y, c.spawnY, 1e-4f);
        SandboxGame turned("SampleScene", 1280, 720);
        ASSERT_EQ(turned.Play("resize " + std::to_string(c.screen.w) + " " +
                              std::to_string(c.screen.h) + "\nframes 1\n"),
                  0);
        EXPECT_NEAR(turned.ui().CamPos->Position().y, c.spawnY, 1e-4f);
        EXPECT_EQ(turned.ui().CamPos->Position(), fresh.ui().CamPos->Position());
        // Carried by the camera: a pan up moves it as far.
        Transform& cam = Camera::Main(fresh.scene())->transform();
        const Vec3 fitted = cam.Position();
        cam.SetPosition(fitted + Vec3{3, 5, 0});
        fresh.e->Tick();
        EXPECT_NEAR(fresh.ui().CamPos->Position().y, c.spawnY + 5, 1e-4f);
        EXPECT_NEAR(fresh.ui().CamPos->Position().x, fitted.x + 3, 1e-4f);
        // A view 4 lower (as a landscape one is, kept on a turned phone):
        // held sideways the point goes down with it, held upright it stays
        // 4.4 over the ground rather than sink into it.
        cam.SetPosition(fitted - Vec3{0, 4, 0});
        fresh.e->Tick();
        const bool tall = c.screen.h > c.screen.w;
        EXPECT_NEAR(fresh.ui().CamPos->Position().y, tall ? 4.4f : c.spawnY - 4, 1e-4f);
        cam.SetPosition(fitted);
        fresh.e->Tick();
        EXPECT_NEAR(fresh.ui().CamPos->Position().y, c.spawnY, 1e-4f);
    }
}

// In landscape the fit and the spawn point are what they were: 12 units of
// height, the ground a sixth of the way up, the spawn point 2 above the
// middle; only a tall screen meets the view's upper limit.
TEST(SampleScenePortrait, HeldSidewaysTheViewIsUnchanged) {
    for (Phone p : {Phone{1280, 720}, Phone{844, 390}, Phone{2532, 1170}, Phone{1000, 900}}) {
        SCOPED_TRACE(Size(p));
        SandboxGame g("SampleScene", p.w, p.h);
        g.e->Tick();
        const Camera& cam = *Camera::Main(g.scene());
        const float aspect = static_cast<float>(p.w) / static_cast<float>(p.h);
        const float size = std::max(6.f, 7.5f / aspect);
        EXPECT_NEAR(cam.orthographicSize, size, 1e-4f);
        EXPECT_NEAR(cam.transform().Position().y, size * 2 / 3, 1e-4f);
        EXPECT_NEAR(g.ui().CamPos->Position().y - cam.transform().Position().y, 2, 1e-4f);
        EXPECT_EQ(g.ui().CamPos->gameObject().GetComponent<SpawnHeight>()->RiseForScreen(), 2);
    }
    SandboxGame tall("SampleScene", 390, 844);
    tall.e->Tick();
    EXPECT_EQ(Camera::Main(tall.scene())->orthographicSize, 12);
    EXPECT_EQ(Camera::Main(tall.scene())->GetComponent<CameraFit>()->fit.maxHalfHeight, 12);
}

}  // namespace
}  // namespace fy::sandbox_test
