// Pieces: the glide after a delay, the shared moving timer and its settled
// test, the delay rule, restoring a piece to its cell, cell centres.
#include <gtest/gtest.h>

#include "puzzle_world.h"

namespace fy::test {
namespace {

// A lone piece in an otherwise empty scene.
struct OnePiece {
    Engine engine{[] {
        EngineConfig c;
        return c;
    }()};
    MemoryLogSink log;
    PieceController* piece = nullptr;
    explicit OnePiece(Vec3 at = {}) {
        // The timer is static and outlives each test's engine, so a value left over from an
        // earlier test would make this piece look as if it were still moving.
        PieceController::moving = 0;
        engine.LoadSceneNow("Piece", [&](Scene& s) {
            GameObject& g = s.CreateObject("Piece3");
            g.transform().SetPosition(at);
            piece = &g.AddComponent<PieceController>();
            // Target and start coincide, so a new piece is settled until a test gives it another
            // target.
            piece->DesiredPosition = at;
        });
    }
};

TEST(Pieces, SnappinessIsDrawnAtStartBetweenTenAndTwelve) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        EngineConfig c;
        c.seed = seed;
        Engine e(c);
        PieceController* p = nullptr;
        e.LoadSceneNow("P",
                       [&](Scene& s) { p = &s.CreateObject("p").AddComponent<PieceController>(); });
        // The draw belongs to the piece's first frame, so the value is read only after a tick.
        e.Tick();
        EXPECT_GE(p->snappiness(), 10.f);
        EXPECT_LE(p->snappiness(), 12.f);
    }
}

TEST(Pieces, OnlyAPieceFartherThanHalfAUnitHoldsTheTimerUp) {
    // The limit is strict: exactly 0.5 does not hold the timer. The 0.51 case also shows that the
    // distance is taken before the frame's glide, since a step of at least 10/60 would leave no
    // more than 0.425.
    const struct {
        float distance;
        bool holds;
    } cases[] = {{0.5f, false}, {0.51f, true}, {3.f, true}, {0.f, false}};
    for (auto c : cases) {
        OnePiece w;
        w.piece->DesiredPosition = {c.distance, 0, 0};
        w.engine.Tick();
        EXPECT_EQ(PieceController::moving > 0, c.holds) << c.distance;
    }
}

TEST(Pieces, GlidesAFractionOfTheWayEachFrameWithoutOvershooting) {
    OnePiece w;
    w.piece->DesiredPosition = {4, -2, 0};
    w.engine.Tick();
    // The share of the remaining way covered in one 1/60 s frame. With snappiness between 10 and
    // 12 it is 0.167 to 0.2, so the first step in x is 0.67 to 0.8 of the 4 units.
    float t = w.piece->snappiness() / 60.f;
    Vec3 p = w.piece->transform().Position();
    EXPECT_NEAR(p.x, 4 * t, 1e-5);
    EXPECT_NEAR(p.y, -2 * t, 1e-5);
    float last = p.x;
    for (int k = 0; k < 120; ++k) {
        w.engine.Tick();
        float x = w.piece->transform().Position().x;
        // Equality is allowed because the steps shrink with the distance left and finally vanish
        // in float rounding.
        EXPECT_GE(x, last);
        EXPECT_LE(x, 4.f);
        last = x;
    }
    EXPECT_NEAR(last, 4.f, 1e-3);
}

TEST(Pieces, ALongFrameJumpsStraightToTheTarget) {
    OnePiece w;
    // Snappiness is at least 10, so 0.1 s gives a share of 1 or more. It has to be capped at 1: an
    // uncapped 12 * 0.1 = 1.2 would carry the piece past its target and fail the exact comparison.
    w.engine.SetFrameTime(0.1);
    w.piece->DesiredPosition = {2, 3, 0};
    w.engine.Tick();
    EXPECT_EQ(w.piece->transform().Position(), (Vec3{2, 3, 0}));
}

TEST(Pieces, AWaitingPieceStaysAndKeepsTheTimerUp) {
    OnePiece w;
    w.piece->DesiredPosition = {0, -5, 0};
    w.piece->SetDelayMovement(0.21f);
    int still = 0;
    // The exact test against 0 works because a waiting piece is not moved at all. Twelve frames
    // make only 0.2 s and the thirteenth passes 0.21 s, but that frame still only waits. The count
    // includes the frame that moves, and the cap of 100 ends the loop if none does.
    while (w.piece->transform().Position().y == 0 && still < 100) {
        w.engine.Tick();
        EXPECT_GT(PieceController::moving, 0.f);
        ++still;
    }
    EXPECT_EQ(still, 14);  // 13 frames wait out 0.21 s; the 14th moves
    EXPECT_LE(w.piece->DelayMovement, 0.f);
}

TEST(Pieces, SetDelayMovementNeverLowersTheDelay) {
    // The larger of the two delays wins. The last case shows that asking for 0 does not cancel a
    // wait already set.
    const struct {
        float before, asked, after;
    } cases[] = {{0.5f, 0.3f, 0.5f}, {0.2f, 0.3f, 0.3f}, {0, 0.45f, 0.45f}, {0.1f, 0, 0.1f}};
    for (auto c : cases) {
        OnePiece w;
        w.piece->DelayMovement = c.before;
        w.piece->SetDelayMovement(c.asked);
        EXPECT_FLOAT_EQ(w.piece->DelayMovement, c.after);
    }
}

TEST(Pieces, TheSettledTestCountsDownAboutATenthOfASecond) {
    OnePiece w;
    w.piece->DesiredPosition = {5, 0, 0};
    w.engine.Tick();  // far away: the timer is set
    // Placed on its target, the piece stops renewing the timer, so from here on only the countdown
    // is measured.
    w.piece->transform().SetPosition({5, 0, 0});
    int answersTrue = 0;
    for (int k = 0; k < 20; ++k) {
        w.engine.Tick();
        // The question has a side effect: it takes the frame's time off the shared timer. It is
        // therefore asked once per tick here; asking more often would run the timer out sooner.
        if (PieceController::IsAnyPieceStillMoving())
            ++answersTrue;
        else
            break;
    }
    // Six 1/60 s frames count 0.1 down to a float sliver above zero; the
    // seventh call answers false.
    EXPECT_EQ(answersTrue, 6);
    EXPECT_FALSE(PieceController::IsAnyPieceStillMoving());
    EXPECT_LE(PieceController::moving, 0.f);
}

TEST(Pieces, WithTheTimerDownTheSettledTestAnswersFalseAtOnce) {
    OnePiece w;
    w.engine.Tick();
    EXPECT_FALSE(PieceController::IsAnyPieceStillMoving());
    // Exactly 0, not merely below it: with the timer already down the call subtracts nothing.
    EXPECT_EQ(PieceController::moving, 0.f);
}

TEST(Pieces, ALongFrameSettlesOnTheFirstCallEvenFarFromTheTarget) {
    OnePiece w;
    // One such frame is as long as the timer itself, so a single call uses it up. Distance and
    // delay both hold the timer up here, yet the answer is false: it rests on the time left, not
    // on where the pieces are.
    w.engine.SetFrameTime(0.1);
    w.piece->DesiredPosition = {0, 50, 0};
    w.piece->SetDelayMovement(1);
    w.engine.Tick();
    EXPECT_FALSE(PieceController::IsAnyPieceStillMoving());
}

TEST(Pieces, CellCentres) {
    // Cells are one unit wide and the board is centred on the origin, so a centre is (i - 4.5, j -
    // 4.5); cell (3,7) gives (-1.5, 2.5).
    EXPECT_EQ(Match3::POS(0, 0), (Vec3{-4.5f, -4.5f, 0}));
    EXPECT_EQ(Match3::POS(9, 9), (Vec3{4.5f, 4.5f, 0}));
    EXPECT_EQ(Match3::POS(3, 7), (Vec3{-1.5f, 2.5f, 0}));
    // Without a piece the call still returns the cell's centre.
    EXPECT_EQ(Match3::SendPieceToCellLocation(nullptr, 9, 0), (Vec3{4.5f, -4.5f, 0}));
}

TEST(Pieces, RestoringSendsAPieceToTheCellThatHoldsIt) {
    PuzzleWorld w;
    PieceController* p = w.m3().Board[6][2].get();
    // A target far off the board shows that the cell is found by looking for the piece on the
    // board, not worked out from its position.
    p->DesiredPosition = {100, 100, 0};
    w.m3().RestorePieceToBoardLocation(p);
    EXPECT_EQ(p->DesiredPosition, Match3::POS(6, 2));
}

TEST(Pieces, RestoringAPieceTheBoardNoLongerHoldsWarnsAndChangesNothing) {
    PuzzleWorld w;
    Ref<PieceController> p = w.m3().Board[6][2];
    // The piece still exists but no cell holds it, so the search has to fail while its name can
    // still be logged.
    w.m3().Board[6][2] = nullptr;
    p->DesiredPosition = {1, 2, 0};
    w.log.entries.clear();
    w.m3().RestorePieceToBoardLocation(p.get());
    EXPECT_EQ(p->DesiredPosition, (Vec3{1, 2, 0}));
    ASSERT_EQ(w.log.entries.size(), 1u);
    EXPECT_EQ(w.log.entries[0].level, LogLevel::Warning);
    EXPECT_EQ(w.log.entries[0].text, "SendPieceToBackToCellLocation(): Unable to find piece: " +
                                         p->gameObject().name + " (PieceController)");
    // An absent piece (none, or destroyed) writes nothing.
    w.scene().Destroy(&p->gameObject());
    // The frame lets the destruction take effect, so the handle read below belongs to a piece that
    // is gone.
    w.Frame();
    w.log.entries.clear();
    w.m3().RestorePieceToBoardLocation(p.get());
    w.m3().RestorePieceToBoardLocation(nullptr);
    EXPECT_TRUE(w.log.entries.empty());
}

}  // namespace
}  // namespace fy::test
