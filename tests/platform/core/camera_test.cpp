// The scene's main camera: the first enabled camera on an active object
// tagged "MainCamera", in hierarchy order, else the first enabled camera.
#include <gtest/gtest.h>

#include "platform/core/engine_all.h"

namespace fy {
namespace {

TEST(Camera, MainIsTheFirstTaggedCameraElseTheFirstCamera) {
    Engine engine;
    Camera *plain = nullptr, *hidden = nullptr, *off = nullptr, *tagged = nullptr;
    engine.LoadSceneNow("cameras", [&](Scene& s) {
        GameObject& holder = s.CreateObject("Holder");
        plain = &s.CreateObject("Plain", &holder.transform()).AddComponent<Camera>();
        GameObject& h = s.CreateObject("Hidden");
        h.tag = "MainCamera";
        hidden = &h.AddComponent<Camera>();
        h.SetActive(false);
        GameObject& o = s.CreateObject("Off");
        o.tag = "MainCamera";
        off = &o.AddComponent<Camera>();
        off->enabled = false;
        GameObject& t = s.CreateObject("Tagged");
        t.tag = "MainCamera";
        tagged = &t.AddComponent<Camera>();
    });
    Scene& s = *engine.scene();
    EXPECT_EQ(Camera::Main(s), tagged);  // after the plain one, yet tagged
    tagged->gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(s), plain);
    plain->gameObject().transform().Parent()->gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(s), nullptr);  // hidden, switched off, or beneath a hidden object
    hidden->gameObject().SetActive(true);
    EXPECT_EQ(Camera::Main(s), hidden);
    (void)off;
}

}  // namespace
}  // namespace fy
