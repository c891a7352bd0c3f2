// Refill and move resolution: the first board, the board dump, clearing,
// falling and cascades, the refill that ends each move, the panic path, the
// shrink-and-vanish of a cleared piece and Reset while a move resolves.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <stdexcept>

#include "platform/ui/button.h"
#include "puzzle_world.h"

namespace fy::test {
namespace {

std::vector<std::string> ClearedLines(const PuzzleWorld& w) { return w.LinesStartingWith("You cleared "); }

// Plays a drag and runs until the move-finished handler has run.
bool PlayMove(PuzzleWorld& w, int fi, int fj, int ti, int tj) {
    w.Drag(fi, fj, ti, tj);
    if (w.m3().inputState != InputState::COLLAPSING) return false;
    return w.RunUntil([&] { return w.m3().inputState != InputState::COLLAPSING; }, 3000);
}

TEST(Refill, TheFirstBoardIsFullWithNoRunAndArrivesRowByRow) {
    PuzzleSetup s;
    s.seed = 11;
    PuzzleWorld w(s);  // one frame: start-up and the first glide step
    BoardState state = w.State();
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) ASSERT_NE(state[i][j], Match3::IsEmptyCell);
    EXPECT_FALSE(Match3::CheckBoardHasMatches(state));
    EXPECT_EQ(w.m3().container->name, "container");
    EXPECT_EQ(w.m3().container->transform().ChildCount(), 100);
    EXPECT_EQ(w.CountLines("Board:\n"), 1);
    const float dt = 1.f / 60.f;
    for (int i = 0; i < 10; ++i) {
        PieceController& bottom = *w.m3().Board[i][0];
        PieceController& top = *w.m3().Board[i][9];
        EXPECT_EQ(bottom.DesiredPosition, Match3::POS(i, 0));
        EXPECT_LT(bottom.transform().Position().y, 7.5f);  // gliding already
        EXPECT_EQ(top.transform().Position(), (Vec3{Match3::POS(i, 9).x, 7.5f, 0}));
        EXPECT_NEAR(top.DelayMovement, 0.9f - dt, 1e-5);
        EXPECT_NEAR(w.m3().Board[i][4]->DelayMovement, 0.4f - dt, 1e-5);
    }
    // After the top row's delay and the glide everything has settled.
    w.Frames(150);
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            EXPECT_LT(Distance(w.m3().Board[i][j]->transform().Position(), Match3::POS(i, j)), 0.01f);
}

TEST(Refill, TheBoardDumpListsRowsFromTheTop) {
    MemoryLogSink log;
    Match3::DebugDumpBoard(MakeState({"3051240315", "", "", "", "", "", "", "", "", "0.......45"}));
    ASSERT_EQ(log.entries.size(), 1u);
    std::string empty = "-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,\n";
    std::string want = "Board:\n3,0,5,1,2,4,0,3,1,5,\n";
    for (int k = 0; k < 8; ++k) want += empty;
    want += "0,-1,-1,-1,-1,-1,-1,-1,4,5,\n";
    EXPECT_EQ(log.entries[0].text, want);
}

// Boards with the rows above row 3 empty: the refill that ends the move
// fills them.
const std::vector<std::string> kTwoRunsBoard = {"", "", "", "", "", "", "5054005054", "4550250405",
                                                "5440254504", "5045121145"};
const std::vector<std::string> kCascadeBoard = {"", "", "", "", "", "", "0554535454", "4005421544",
                                                "4004515445", "0553314404"};
const std::vector<std::string> kSixBoard = {"", "", "", "", "", "", "4500500405", "4521404454",
                                            "0412045054", "0012005045"};

struct ResolutionCase {
    const char* name;
    std::vector<std::string> board;
    int fi, fj, ti, tj;
    std::vector<std::string> cleared;
    int score;
};

// Cases print by their name, not as raw bytes.
void PrintTo(const ResolutionCase& c, std::ostream* os) {
    *os << c.name;
}

class ResolutionTest : public ::testing::TestWithParam<ResolutionCase> {};

TEST_P(ResolutionTest, ClearsFallsCascadesRefillsAndFinishes) {
    const ResolutionCase& c = GetParam();
    PuzzleWorld w;
    w.Frame();  // nothing down: input is ready
    w.SetBoard(c.board);
    ASSERT_FALSE(Match3::CheckBoardHasMatches(w.State()));
    w.log.entries.clear();
    ASSERT_TRUE(PlayMove(w, c.fi, c.fj, c.ti, c.tj));
    EXPECT_EQ(ClearedLines(w), c.cleared);
    EXPECT_EQ(w.m3().currentPlayerScore, c.score);
    EXPECT_EQ(w.m3().movesRemaining, 24);
    EXPECT_EQ(w.m3().inputState, InputState::INVALID);
    EXPECT_EQ(w.CountLines("Board:\n"), 1);  // the refill's dump, once a move
    BoardState after = w.State();
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) ASSERT_NE(after[i][j], Match3::IsEmptyCell);
    EXPECT_FALSE(Match3::CheckBoardHasMatches(after));
    EXPECT_EQ(w.log.CountLevel(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, ResolutionTest,
    ::testing::Values(
        // (4,0) right: 1,1,1 along row 0 and 2,2,2 up column 4, both at once.
        ResolutionCase{"RowAndUnrelatedColumn", kTwoRunsBoard, 4, 0, 5, 0,
                       {"You cleared 6 cells!", "You cleared 0 cells!"}, 40},
        // Column 5 clears, and the 3 falling from row 3 lines up 3,3,3 on row 0.
        ResolutionCase{"FallMakesARun", kCascadeBoard, 5, 2, 6, 2,
                       {"You cleared 3 cells!", "You cleared 3 cells!", "You cleared 0 cells!"},
                       40},
        // Two columns clear and the fall lines up six 0s on row 0: cleared as
        // a run of five or more, and the move still finishes.
        ResolutionCase{"FallLinesUpSix", kSixBoard, 2, 2, 3, 2,
                       {"You cleared 6 cells!", "You cleared 6 cells!", "You cleared 0 cells!"},
                       140}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Resolution, FallingPiecesWaitByTheRowTheyLeaveAndRefillsFillOnlyTheTops) {
    PuzzleWorld w;
    w.Frame();
    // Full columns 0..2; the run on row 0 clears and the stacks drop by one.
    std::vector<std::string> rows;
    for (int r = 0; r < 9; ++r) rows.push_back(r % 2 ? "450" : "504");
    rows.push_back("1121");
    w.SetBoard(rows);
    Ref<PieceController> fromTop = w.m3().Board[0][9];
    Ref<PieceController> fromRowOne = w.m3().Board[1][1];
    std::set<PieceController*> before;
    for (auto& col : w.m3().Board)
        for (auto& cell : col)
            if (cell) before.insert(cell.get());
    w.Drag(2, 0, 3, 0);
    ASSERT_EQ(w.m3().inputState, InputState::COLLAPSING);
    ASSERT_TRUE(w.RunUntil([&] { return fromTop->DesiredPosition == Match3::POS(0, 8); }, 60));
    EXPECT_FLOAT_EQ(fromTop->DelayMovement, 0.45f);
    EXPECT_FLOAT_EQ(fromRowOne->DelayMovement, 0.05f);
    EXPECT_EQ(w.m3().Board[0][8], fromTop);
    ASSERT_TRUE(w.RunUntil([&] { return w.m3().inputState != InputState::COLLAPSING; }, 3000));
    // Columns 0..2 each lost one piece: refilled only in their top cells.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(before.count(w.m3().Board[i][9].get())) << i;
        for (int j = 0; j < 9; ++j) EXPECT_TRUE(before.count(w.m3().Board[i][j].get())) << i << "," << j;
    }
}

TEST(Resolution, RefillPanicsWhenNoVarietyAvoidsAMatch) {
    const struct {
        const char* name;
        std::vector<std::string> board;
        int varieties;
        const char* failLine;
        int keptPieces;
    } cases[] = {
        // One variety: (0,0) and (1,0) fill, (2,0) would make three.
        {"OneVariety", {}, 1, "Unable to place non-matching piece at (2,0)", 2},
        // A run already on the board: no draw at the first empty cell helps.
        {"MatchAlready", {"555"}, 6, "Unable to place non-matching piece at (0,0)", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PuzzleWorld w;
        w.SetBoard(c.board);
        w.m3().NumCellVarieties = c.varieties;
        w.log.entries.clear();
        try {
            w.m3().RefillBoard(true, false);
            ADD_FAILURE() << "the refill did not fail";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Panic on placing force-non-matching.");
        }
        ASSERT_EQ(w.log.entries.size(), 4u);
        EXPECT_EQ(w.log.entries[0].text, c.failLine);
        EXPECT_EQ(w.log.entries[1].text, "---> Perhaps there was a match already?");
        EXPECT_EQ(w.log.entries[2].text, "---> Or perhaps you need more varieties?");
        for (int k = 0; k < 3; ++k) EXPECT_EQ(w.log.entries[k].level, LogLevel::Error);
        EXPECT_EQ(w.log.entries[3].text.rfind("Board:\n", 0), 0u);
        int pieces = 0;
        for (auto& col : w.m3().Board)
            for (auto& cell : col) pieces += cell ? 1 : 0;
        EXPECT_EQ(pieces, c.keptPieces);
    }
}

TEST(Resolution, APanicEndsTheResolutionAndOnlyResetLeavesCollapsing) {
    PuzzleWorld w;
    w.Frame();
    // (2,0) right clears 1,1,1; with one variety the refill cannot fill
    // (0,0), (1,0) and (2,0) without lining up three.
    w.SetBoard({"", "", "", "", "", "", "", "", "", "1121......"});
    w.Frame();
    w.m3().NumCellVarieties = 1;
    w.Drag(2, 0, 3, 0);
    ASSERT_EQ(w.m3().inputState, InputState::COLLAPSING);
    w.Frames(180);
    EXPECT_TRUE(w.log.Contains("Unable to place non-matching piece at (2,0)"));
    EXPECT_TRUE(w.log.Contains("Panic on placing force-non-matching."));
    EXPECT_EQ(w.m3().movesRemaining, 25);  // the handler never ran
    EXPECT_EQ(w.m3().inputState, InputState::COLLAPSING);
    w.m3().ButtonReset->Click();
    w.Frames(2);
    EXPECT_EQ(w.m3().inputState, InputState::OFF);
    EXPECT_EQ(w.m3().NumCellVarieties, 6);
}

TEST(Resolution, AClearedPieceShrinksAlongTheCurveThenPoofs) {
    for (bool withCurve : {true, false}) {
        SCOPED_TRACE(withCurve ? "curve" : "no curve");
        PuzzleSetup s;
        s.withCurve = withCurve;
        PuzzleWorld w(s);
        w.Frames(300);
        Ref<PieceController> piece = w.m3().Board[3][3];
        Vec3 at = piece->transform().Position();
        w.m3().Board[3][3] = nullptr;
        w.m3().KablooiePiece(piece.get(), 0);
        // The curve (1 at 0, falling to 0 at 1) is sampled at four times the
        // elapsed time, starting at once.
        EXPECT_FLOAT_EQ(piece->transform().LocalScale().x, 1.f);
        w.Frames(2);
        if (withCurve) EXPECT_NEAR(piece->transform().LocalScale().x, 1.f - 8.f / 60.f, 1e-4);
        else EXPECT_FLOAT_EQ(piece->transform().LocalScale().x, 1.f);
        int frames = 2;
        while (piece && frames < 100) {
            w.Frame();
            ++frames;
        }
        EXPECT_EQ(frames, 16);  // about 0.25 s
        GameObject* poof = nullptr;
        for (Transform* t : w.m3().container->transform().Children())
            if (t->gameObject().name == "Poof(Clone)") poof = &t->gameObject();
        ASSERT_NE(poof, nullptr);
        EXPECT_LT(Distance(poof->transform().Position(), at), 1e-4f);
        Ref<GameObject> poofRef = poof;
        w.Frames(119);
        EXPECT_TRUE(poofRef);
        w.Frames(2);
        EXPECT_FALSE(poofRef);  // two seconds after it appeared
    }
}

TEST(Resolution, ResetDuringAResolutionStartsAfreshAndTheOldMoveTakesOneMove) {
    PuzzleWorld w;
    w.Frame();
    ASSERT_FALSE(w.m3().PossibleMoves->empty());
    PieceMove mv = w.m3().PossibleMoves->front();
    int fi, fj, ti, tj;
    mv.DecodeMove(fi, fj, ti, tj);
    w.m3().AddScore(500);
    w.Drag(fi, fj, ti, tj);
    ASSERT_EQ(w.m3().inputState, InputState::COLLAPSING);
    w.Frames(5);
    Ref<GameObject> oldContainer = w.m3().container;
    w.m3().ButtonReset->Click();
    EXPECT_EQ(w.m3().currentPlayerScore, 0);
    EXPECT_EQ(w.m3().movesRemaining, 25);
    w.Frame();
    EXPECT_FALSE(oldContainer);
    w.log.entries.clear();
    ASSERT_TRUE(w.RunUntil([&] { return w.m3().movesRemaining != 25; }, 3000));
    EXPECT_EQ(w.m3().movesRemaining, 24);
    EXPECT_EQ(ClearedLines(w), (std::vector<std::string>{"You cleared 0 cells!"}));
    EXPECT_EQ(w.m3().currentPlayerScore, 0);
    EXPECT_EQ(w.log.CountLevel(LogLevel::Error), 0);
}

}  // namespace
}  // namespace fy::test
