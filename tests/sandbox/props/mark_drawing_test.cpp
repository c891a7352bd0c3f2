// Blood marks on a figure in the sandbox, drawn: a part's marks all sit at
// its centre, so their centred disc is drawn once a part (by the oldest
// mark), whatever the cap removes, and the part looks as it did when every
// mark drew all of its shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/view/particles.h"
#include "platform/view/renderer.h"
#include "platform/view/shape_renderer.h"
#include "sandbox/props/effect_templates.h"
#include "support/sandbox_game.h"
#include "support/script_feeder.h"

namespace fy::sandbox_test {
namespace {

bool Centred(const ShapeRenderer& r) {
    return r.shape == ShapeRenderer::Shape::Circle && r.offset.x == 0 && r.offset.y == 0;
}

struct MarkedFigure {
    SandboxGame g;
    test::ScriptFeeder feed{*g.e};
    Ref<GameObject> part;
    TemplateRef mark = MakeBloodMarkTemplate();

    MarkedFigure() {
        feed.Run("frames 40");
        FindAction(g.ui(), "BananaHuman")();
        feed.Run("frames 30");
        for (GameObject* o : g.scene().AllObjects())
            if (o->tag == "Player" && o->name.find("Head") == std::string::npos &&
                o->transform().IsChildOf(&g.trash()))
                part = Ref<GameObject>(o);
        EXPECT_TRUE(part);
    }
    // The part's live marks, oldest first.
    std::vector<GameObject*> Marks() {
        std::vector<GameObject*> out;
        for (Transform* t : part->transform().Children())
            if (t->gameObject().name == "BloodMark(Clone)" && !t->gameObject().IsDestroyed())
                out.push_back(&t->gameObject());
        return out;
    }
    // Hangs a mark with the part turned by `degrees` more, then plays a frame.
    void Hang(float degrees) {
        Transform& t = part->transform();
        t.SetRotation(t.Rotation() + degrees);
        ASSERT_NE(HangMark(mark, *part), nullptr);
        feed.Run("frames 1");
    }
};

// Hung one a frame, each at another turn of the part, past the cap and on:
// at every step exactly the oldest live mark draws the centred disc, and
// every mark draws its other shapes.
TEST(MarkDrawing, OnlyTheOldestLiveMarkDrawsTheSharedDisc) {
    MarkedFigure f;
    for (int n = 1; n <= 3 * kMarksPerPart; ++n) {
        SCOPED_TRACE(n);
        f.Hang(37.f * static_cast<float>(n));
        const std::vector<GameObject*> marks = f.Marks();
        ASSERT_EQ(marks.size(), static_cast<size_t>(std::min(n, kMarksPerPart)));
        int centred = 0;
        for (size_t k = 0; k < marks.size(); ++k) {
            int drawn = 0, others = 0, othersDrawn = 0;
            for (ShapeRenderer* r : marks[k]->GetComponents<ShapeRenderer>()) {
                if (Centred(*r)) {
                    drawn += r->enabled;
                } else {
                    ++others;
                    othersDrawn += r->enabled;
                }
            }
            EXPECT_EQ(drawn, k == 0 ? 1 : 0) << "mark " << k;
            EXPECT_EQ(othersDrawn, others) << "mark " << k;
            EXPECT_GT(others, 0);
            centred += drawn;
        }
        EXPECT_EQ(centred, 1);
    }
    // A mark that no longer sits with the others draws its own disc.
    Ref<GameObject> moved(f.Marks()[3]);
    moved->transform().SetLocalPosition(moved->transform().LocalPosition() + Vec3{0.05f, 0, 0});
    f.Hang(5);
    const std::vector<GameObject*> marks = f.Marks();
    ASSERT_TRUE(moved);
    for (size_t k = 0; k < marks.size(); ++k) {
        const bool draws = k == 0 || marks[k] == moved.get();
        for (ShapeRenderer* r : marks[k]->GetComponents<ShapeRenderer>())
            if (Centred(*r)) {
                EXPECT_EQ(r->enabled, draws) << "mark " << k;
            }
    }
    EXPECT_EQ(f.g.Problems(), 0);
}

// A full part of marks at eight turns: the picture with the shared disc drawn
// once differs from the one with every mark drawing it by no more than the
// few edge pixels a turned circle's chords move, and the frame hands the
// renderer fewer vertices.
TEST(MarkDrawing, APartDrawnWithTheDiscOnceLooksTheSame) {
    MarkedFigure f;
    for (int n = 0; n < kMarksPerPart; ++n) f.Hang(41);
    // Their spurts of droplets gone, which would fly on between the pictures.
    for (GameObject* m : f.Marks())
        for (ParticleSystem* p : m->GetComponents<ParticleSystem>()) p->Stop();
    Renderer& renderer = *f.g.e->Get<Renderer>();
    // Both pictures of the same moment: the frame collected again, no step.
    renderer.Render();
    const Bitmap once = renderer.Capture();
    const size_t onceVertices = renderer.list().vertices.size();
    for (GameObject* m : f.Marks())
        for (ShapeRenderer* r : m->GetComponents<ShapeRenderer>()) r->enabled = true;
    renderer.Render();
    const Bitmap every = renderer.Capture();
    const size_t everyVertices = renderer.list().vertices.size();
    ASSERT_EQ(once.width, every.width);
    ASSERT_EQ(once.pixels.size(), every.pixels.size());
    // The marks' red, to show the part and its marks are in the picture.
    int blood = 0, differ = 0;
    for (int y = 0; y < every.height; ++y)
        for (int x = 0; x < every.width; ++x) {
            const Color c = every.At(x, y);
            blood += c.r > 0.5f && c.g < 0.2f && c.b < 0.3f;
            differ += every.RawAt(x, y) != once.RawAt(x, y);
        }
    EXPECT_GT(blood, 50);
    EXPECT_LE(differ, blood / 20) << blood << " blood pixels";
    EXPECT_LT(onceVertices, everyVertices);
    EXPECT_EQ(f.g.Problems(), 0);
}

}  // namespace
}  // namespace fy::sandbox_test
