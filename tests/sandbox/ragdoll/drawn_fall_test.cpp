// A figure spawned from the menu, falling through the sandbox as the player
// sees it: at frame rates above the physics step's (phones draw at 60 to
// 120 Hz, the physics steps at 50), every frame of its fall shows a new
// picture, none shown twice.
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/physics.h"
#include "platform/view/renderer.h"
#include "platform/view/shape_renderer.h"
#include "support/sandbox_game.h"

namespace fy::sandbox_test {
namespace {

// The world's triangles of the last frame (the interface's left out).
std::vector<Vec2> WorldPicture(const Renderer& r) {
    std::vector<Vec2> out;
    const DrawList& list = r.list();
    for (const DrawItem& item : list.items) {
        if (item.kind != DrawItem::Triangles || item.sort >= DrawList::kInterfaceSortBase) continue;
        for (size_t k = 0; k < item.vertexCount; ++k)
            out.push_back(list.vertices[item.firstVertex + k].position);
    }
    return out;
}

TEST(DrawnFall, EveryFrameOfAFiguresFallIsANewPicture) {
    for (double hz : {60.0, 90.0, 120.0}) {
        SCOPED_TRACE(hz);
        SandboxGame game;
        game.e->SetFrameTime(1 / hz);
        game.Seconds(1);  // past the opening curtain
        // Spawned from the menu, high in the view, so that it falls for the
        // whole second.
        Transform& spawn = *game.ui().CamPos;
        const Vec3 keep = spawn.Position();
        spawn.SetPosition({keep.x, keep.y + 3, keep.z});
        game.ui().BananaHuman();
        spawn.SetPosition(keep);
        ASSERT_EQ(game.trash().ChildCount(), 1);
        GameObject& figure = game.trash().GetChild(0)->gameObject();
        // Only the figure is drawn: the rest of the world stands still
        // anyway, and the picture compared is then the figure's alone.
        for (GameObject* g : game.scene().AllObjects())
            if (!g->transform().IsChildOf(&figure.transform()))
                for (ShapeRenderer* s : g->GetComponents<ShapeRenderer>()) s->enabled = false;
        const std::vector<Rigidbody2D*> parts = figure.GetComponentsInChildren<Rigidbody2D>();
        ASSERT_FALSE(parts.empty());
        Rigidbody2D& chest = *parts[0];
        const Renderer& renderer = *game.e->Get<Renderer>();
        // From its first step on: until then nothing has moved it.
        const PhysicsWorld& physics = *game.e->Get<PhysicsWorld>();
        const uint64_t steps = physics.StepCount();
        while (physics.StepCount() == steps) game.e->Tick();
        std::vector<Vec2> last = WorldPicture(renderer);
        int repeats = 0;
        for (int frame = 1; frame < static_cast<int>(hz); ++frame) {
            game.e->Tick();
            std::vector<Vec2> now = WorldPicture(renderer);
            ASSERT_FALSE(now.empty()) << frame;
            repeats += now == last;
            last = std::move(now);
        }
        // Still falling at the end of the second: every frame was of the fall.
        EXPECT_LT(chest.velocity().y, -5);
        EXPECT_EQ(repeats, 0);
        RecordProperty("repeats_at_" + std::to_string(static_cast<int>(hz)) + "_hz", repeats);
    }
}

}  // namespace
}  // namespace fy::sandbox_test
