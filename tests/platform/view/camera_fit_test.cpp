// Camera fitting through the frame loop: the view's height and width on
// wide, square and tall screens with the ground line held in place, and the
// component that refits when the screen changes shape, and only then.
#include "platform/view/camera_fit.h"

#include <gtest/gtest.h>

#include "platform/core/engine_all.h"

namespace fy {
namespace {

struct FitCase {
    int width, height;
    float size;  // orthographic half height, world units
};

TEST(CameraFit, HeightOnWideScreensWidthOnTallOnesGroundLineHeld) {
    const ViewFit fit{6, 7.5f, -2, 0.25f};
    const FitCase cases[] = {
        {1280, 720, 6},                  // wide: the height decides
        {1000, 1000, 7.5f},              // square: the width needs more
        {720, 1280, 7.5f * 1280 / 720},  // tall: the width decides
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Engine e(EngineConfig{.width = c.width, .height = c.height});
        Camera* cam = nullptr;
        e.LoadSceneNow("fit", [&](Scene& s) {
            GameObject& g = s.CreateObject("cam");
            g.transform().SetPosition({3, 40, -10});
            cam = &g.AddComponent<Camera>();
        });
        FitCamera(*cam, fit);
        EXPECT_NEAR(cam->orthographicSize, c.size, 1e-4f);
        const Vec3 p = cam->transform().Position();
        EXPECT_EQ(p.x, 3);
        EXPECT_EQ(p.z, -10);
        // The ground line a quarter of the way up; 7.5 units either side in
        // view, right at the edges where the width decides.
        EXPECT_NEAR(cam->WorldToScreenPoint({0, -2, 0}).y, 0.25f * c.height, 0.01f);
        const float left = cam->WorldToScreenPoint({3 - 7.5f, 0, 0}).x;
        const float right = cam->WorldToScreenPoint({3 + 7.5f, 0, 0}).x;
        EXPECT_GE(left, -0.01f);
        EXPECT_LE(right, c.width + 0.01f);
        if (c.size > 6) {
            EXPECT_NEAR(right - left, static_cast<float>(c.width), 0.01f);
        }
    }
}

// With a most the view may be tall, a tall screen's width gives way to it;
// nothing else changes, and the ground line is held as before.
TEST(CameraFit, AMostHeightCapsTallScreensOnly) {
    const ViewFit fit{6, 7.5f, -2, 0.25f, 10};
    const FitCase cases[] = {
        {1280, 720, 6},     // wide: the height decides
        {1000, 1000, 7.5f},  // square: the width, under the most
        {900, 1000, 7.5f / 0.9f},
        {720, 1280, 10},  // tall: the width would want 13.3
        {390, 844, 10},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Engine e(EngineConfig{.width = c.width, .height = c.height});
        Camera* cam = nullptr;
        e.LoadSceneNow("fit", [&](Scene& s) {
            GameObject& g = s.CreateObject("cam");
            g.transform().SetPosition({3, 40, -10});
            cam = &g.AddComponent<Camera>();
        });
        FitCamera(*cam, fit);
        EXPECT_NEAR(cam->orthographicSize, c.size, 1e-4f);
        EXPECT_NEAR(fit.SizeFor(cam->Aspect()), c.size, 1e-4f);
        EXPECT_NEAR(cam->transform().Position().y, fit.CentreYFor(c.size), 1e-4f);
        EXPECT_NEAR(cam->WorldToScreenPoint({0, -2, 0}).y, 0.25f * c.height, 0.01f);
    }
    // No most: the width decides however tall the screen.
    EXPECT_NEAR((ViewFit{6, 7.5f, 0, 0}.SizeFor(390.f / 844)), 7.5f * 844 / 390, 1e-3f);
}

TEST(CameraFit, RefitsWhenTheScreenChangesShapeAndOnlyThen) {
    Engine e;
    CameraFit* fit = nullptr;
    e.LoadSceneNow("fit", [&](Scene& s) {
        GameObject& g = s.CreateObject("cam");
        g.AddComponent<Camera>();
        fit = &g.AddComponent<CameraFit>();
        fit->fit = {5, 8, 0, 0};
    });
    Camera* cam = fit->GetComponent<Camera>();
    EXPECT_EQ(cam->orthographicSize, 5);  // fitted as it woke (1280x720)
    e.Tick();
    cam->orthographicSize = 9;  // a zoom of the game's own
    e.Tick();
    EXPECT_EQ(cam->orthographicSize, 9);  // kept while the screen stays
    e.screen().width = 720;
    e.screen().height = 1280;
    e.Tick();
    EXPECT_NEAR(cam->orthographicSize, 8.f * 1280 / 720, 1e-4f);
    EXPECT_NEAR(cam->transform().Position().y, cam->orthographicSize, 1e-4f);
}

// A camera the player zooms and pans: a turn of the screen scales its zoom
// by what the fit's own size does and leaves it where it looks.
TEST(CameraFit, APlayersViewIsScaledNotThrownAway) {
    Engine e;
    CameraFit* fit = nullptr;
    e.LoadSceneNow("fit", [&](Scene& s) {
        GameObject& g = s.CreateObject("cam");
        g.AddComponent<Camera>();
        fit = &g.AddComponent<CameraFit>();
        fit->fit = {5, 8, 0, 0};
        fit->keepPlayerView = true;
    });
    Camera* cam = fit->GetComponent<Camera>();
    EXPECT_EQ(cam->orthographicSize, 5);  // the first fit places it
    e.Tick();
    cam->orthographicSize = 10;  // zoomed out twice as far
    cam->transform().SetPosition({3, 4, -10});
    e.screen().width = 720;
    e.screen().height = 1280;
    e.Tick();
    EXPECT_NEAR(cam->orthographicSize, 10 * (8.f * 1280 / 720) / 5, 1e-4f);
    EXPECT_EQ(cam->transform().Position(), (Vec3{3, 4, -10}));
    // Turned back, untouched since: the same scaling undoes it.
    e.screen().width = 1280;
    e.screen().height = 720;
    e.Tick();
    EXPECT_NEAR(cam->orthographicSize, 10, 1e-4f);
    EXPECT_EQ(cam->transform().Position(), (Vec3{3, 4, -10}));
}

}  // namespace
}  // namespace fy
