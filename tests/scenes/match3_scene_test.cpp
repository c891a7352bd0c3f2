// The scene "Match3" as a player meets it: every engine module installed,
// the pointer scripted in screen pixels, moves read from the debug log.
#include <gtest/gtest.h>

#include <cstdio>

#include "match3/match3.h"
#include "match3/puzzle_layout.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/script/script.h"
#include "platform/core/engine_all.h"
#include "platform/runtime/modules.h"
#include "platform/runtime/options.h"
#include "platform/runtime/runner.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "scenes/register.h"

namespace fy::test {
namespace {

// Runs the puzzle in an engine owned by a fixture that turns board cells and button names into
// pointer presses, one frame at a time. Nothing advances unless a frame is run, so the tests wait
// out animations with idle frames, act, then run more frames before they compare. Board, score and
// panels are read from the live components, while legal moves and event counts are parsed from log
// text, so the wording of those lines matters here. Each fixture has its own engine, size and
// seed, but scene registration and the count of moving pieces are shared by the whole process.
EngineConfig Config(int w, int h, uint64_t seed) {
    EngineConfig c;
    c.width = w;
    c.height = h;
    c.seed = seed;
    return c;
}

struct RealPuzzle {
    Engine engine;
    MemoryLogSink log;
    ScriptedInput pointer{Platform::Desktop};
    // Filled only when drawing is asked for, to keep the returned backend alive; declared last, it
    // is destroyed before the engine.
    std::unique_ptr<WindowBackend> window;

    // Without drawing unless asked: the software renderer is the slow part
    // of a headless frame, and these tests read state, not pixels.
    explicit RealPuzzle(int w = 1280, int h = 720, uint64_t seed = 5, bool draw = false)
        : engine(Config(w, h, seed)) {
        // A static local is initialised once per process, so only the first fixture registers the
        // scenes and later ones reuse them.
        static const bool registered = [] {
            RegisterAllScenes();
            return true;
        }();
        (void)registered;
        // This static outlives the previous test's engine, so it goes back to zero before the
        // scene loads.
        PieceController::moving = 0;
        if (draw) {
            Options options;
            options.headless = true;
            window = InstallModules(engine, options);
        } else {
            InstallInterface(engine);
            // Sound is needed even without drawing: Played answers from the AudioSystem's record
            // and would be false for every clip without it.
            InstallAudio(engine, false);
        }
        EXPECT_TRUE(engine.LoadSceneNow("Match3"));
    }
    Match3& m3() { return *engine.scene()->Find("Match3")->GetComponent<Match3>(); }
    GameObject* Find(const char* name) { return engine.scene()->Find(name); }
    // The pointer's events must reach the engine's input before the tick that reads them, and the
    // script moves on only afterwards. A bare engine.Tick() would skip both steps.
    void Frame() {
        pointer.BuildFrame(engine.input());
        engine.Tick();
        pointer.AdvanceFrame();
    }
    void Frames(int n) {
        for (int k = 0; k < n; ++k) Frame();
    }
    Vec2 Cell(int i, int j) {
        return Camera::Main(*engine.scene())->WorldToScreenPoint(Match3::POS(i, j)).xy();
    }
    // Press, move and release each get a frame of their own, so the game sees a drag and not a
    // single click. The caller's next check sees the state right after the release frame.
    void Drag(const PieceMove& mv) {
        int fi, fj, ti, tj;
        mv.DecodeMove(fi, fj, ti, tj);
        pointer.MouseDown(kMouseLeft, Cell(fi, fj));
        Frame();
        pointer.MouseMove(Cell(ti, tj));
        Frame();
        pointer.MouseUp(kMouseLeft, Cell(ti, tj));
        Frame();
    }
    // Returns false, with no frame run, when the lookup is absent or does not find the name. True
    // means only that the pointer went down and up there, so callers check the effect themselves.
    bool Press(const std::string& button) {
        Vec2 at;
        if (!engine.hooks.findButton || !engine.hooks.findButton(button, at)) return false;
        pointer.MouseDown(kMouseLeft, at);
        Frame();
        pointer.MouseUp(kMouseLeft, at);
        Frame();
        return true;
    }
    // The moves of the last listing in the log.
    std::vector<PieceMove> ListedMoves() const {
        std::vector<PieceMove> moves;
        // Walks from the newest entry back and stops at the first listing, since older ones
        // describe boards that have changed.
        for (auto it = log.entries.rbegin(); it != log.entries.rend(); ++it) {
            if (it->text.rfind("Moves (", 0) != 0) continue;
            size_t at = 0;
            while ((at = it->text.find("[PieceMove (", at)) != std::string::npos) {
                PieceMove mv;
                char kind[8] = {};
                // "[PieceMove (3,4) Right]" gives i = 3, j = 4 and right = true; any other word
                // leaves right false. The width 5 keeps the word and its terminator inside the 8
                // bytes.
                if (std::sscanf(it->text.c_str() + at, "[PieceMove (%d,%d) %5[A-Za-z]]", &mv.i,
                                &mv.j, kind) == 3) {
                    mv.right = std::string(kind) == "Right";
                    moves.push_back(mv);
                }
                // Steps past this bracket, or the next find would return the same entry for ever.
                ++at;
            }
            break;
        }
        return moves;
    }
    // rfind from position 0 can match only at the start of a line. The count covers the fixture's
    // whole life, so tests compare it with an earlier value.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (auto& e : log.entries) n += e.text.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    bool Played(const std::string& clip) const {
        AudioSystem* a = engine.Get<AudioSystem>();
        if (!a) return false;
        for (auto& p : a->Played())
            if (p.clip == clip) return true;
        return false;
    }
};

TEST(PuzzleScene, PlaysAWholeGameFromTheLog) {
    RealPuzzle p;
    p.Frame();
    ASSERT_EQ(p.Count("Moves ("), 1);  // the first frame lists the moves
    p.Frames(150);                     // the pieces have arrived

    // A drag the list does not hold sends both pieces back.
    std::vector<PieceMove> listed = p.ListedMoves();
    ASSERT_FALSE(listed.empty());
    PieceMove wrong{0, 0, true};
    // Tries the 90 swaps to the right: k % 9 keeps i at 0 to 8, so i + 1 stays on the ten-wide
    // board. For example, k = 13 is (4,1) with (5,1).
    for (int k = 0; k < 90; ++k) {
        PieceMove mv{k % 9, k / 9, true};
        bool isListed = false;
        for (auto& l : listed) isListed = isListed || l == mv;
        if (!isListed) {
            wrong = mv;
            break;
        }
    }
    // Taken before the drag, so the checks follow these two pieces whatever the board slots hold
    // later.
    Ref<PieceController> a = p.m3().Board[wrong.i][wrong.j], b = p.m3().Board[wrong.i + 1][wrong.j];
    p.Drag(wrong);
    EXPECT_EQ(p.Count("No match: " + wrong.ToString()), 1);
    EXPECT_EQ(a->DesiredPosition, Match3::POS(wrong.i, wrong.j));
    EXPECT_EQ(b->DesiredPosition, Match3::POS(wrong.i + 1, wrong.j));
    EXPECT_EQ(p.m3().movesRemaining, 25);

    // Hint swaps the listed pairs and brings them back.
    PieceMove first = listed.front();
    int fi, fj, ti, tj;
    first.DecodeMove(fi, fj, ti, tj);
    Ref<PieceController> from = p.m3().Board[fi][fj];
    ASSERT_TRUE(p.Press("ButtonHint"));
    EXPECT_NE(from->DesiredPosition, Match3::POS(fi, fj));
    EXPECT_TRUE(p.Played("hint"));
    p.Frames(15);
    // DesiredPosition is the target, so the piece need not have arrived yet.
    EXPECT_EQ(from->DesiredPosition, Match3::POS(fi, fj));

    // Twenty-five listed moves: each scores, refills and takes a move.
    Text* movesText = p.Find("TextMoves")->GetComponent<Text>();
    Text* scoreText = p.Find("TextPlayerScore")->GetComponent<Text>();
    for (int move = 1; move <= 25; ++move) {
        std::vector<PieceMove> moves = p.ListedMoves();
        ASSERT_FALSE(moves.empty()) << "move " << move;
        int scoreBefore = p.m3().currentPlayerScore;
        // Baselines, as the log keeps growing: each move must add exactly one of each line.
        int dumps = p.Count("Board:\n"), cleared = p.Count("You cleared 0 cells!");
        p.Drag(moves.front());
        // Without this check a refused drag would fall straight through the wait below.
        ASSERT_EQ(p.m3().inputState, InputState::COLLAPSING) << "move " << move;
        // The cap of 3000 frames turns a collapse that never ends into a failure instead of a
        // hang.
        for (int k = 0; k < 3000 && p.m3().inputState == InputState::COLLAPSING; ++k) p.Frame();
        p.Frame();
        EXPECT_GT(p.m3().currentPlayerScore, scoreBefore);
        EXPECT_EQ(scoreText->text, std::to_string(p.m3().currentPlayerScore));
        EXPECT_EQ(p.Count("Board:\n"), dumps + 1);
        EXPECT_EQ(p.Count("You cleared 0 cells!"), cleared + 1);
        EXPECT_EQ(movesText->text, std::to_string(25 - move));
        // The first frame's listing plus one per move, so 26 after the last.
        EXPECT_EQ(p.Count("Moves ("), 1 + move);
    }
    EXPECT_EQ(p.Count("GAME OVER! Score: " + std::to_string(p.m3().currentPlayerScore)), 1);
    GameObject* panel = p.engine.scene()->Find("Canvas")->transform().Children().empty()
                            ? nullptr
                            : p.m3().GameOverPanel.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->ActiveInHierarchy());
    EXPECT_EQ(p.Find("FinalScore")->GetComponent<Text>()->text,
              "Score: " + std::to_string(p.m3().currentPlayerScore));
    EXPECT_TRUE(p.Played("gameover"));
    EXPECT_TRUE(p.Played("pop"));
    EXPECT_TRUE(p.Played("swap"));

    // Reset starts again.
    ASSERT_TRUE(p.Press("ButtonReset"));
    EXPECT_FALSE(panel->ActiveInHierarchy());
    EXPECT_EQ(movesText->text, "25");
    EXPECT_EQ(scoreText->text, "0");
    p.Frames(5);
    EXPECT_EQ(p.m3().inputState, InputState::OFF);
    EXPECT_EQ(p.log.CountLevel(LogLevel::Error), 0);
    EXPECT_EQ(p.log.CountLevel(LogLevel::Warning), 0);
}

TEST(PuzzleScene, HomeLeadsToTheMainMenuAndPuzzleLeadsBack) {
    RealPuzzle p;
    p.Frames(60);  // the curtain has opened and no longer takes presses
    Animator* curtain = p.Find("Res")->GetComponent<Animator>();
    ASSERT_NE(curtain, nullptr);
    EXPECT_EQ(curtain->CurrentState(), "Open");
    ASSERT_TRUE(p.Press("Home"));
    EXPECT_EQ(curtain->CurrentState(), "Close");
    p.Frames(55);
    // The scene has to change between 55 and 65 frames after the press.
    EXPECT_EQ(p.engine.scene()->name(), "Match3");
    p.Frames(10);
    EXPECT_EQ(p.engine.scene()->name(), "MainMenu");

    // And the main menu's Puzzle button leads here again, the same way.
    p.Frames(60);
    ASSERT_TRUE(p.Press("Puzzle"));
    p.Frames(70);
    EXPECT_EQ(p.engine.scene()->name(), "Match3");
    p.Frame();
    // The log belongs to the fixture, not the scene, so the first visit's listing still counts.
    EXPECT_EQ(p.Count("Moves ("), 2);
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: x from 0 to
// 100 and from 100 to 200 pass.
bool Overlaps(const RectTransform::Rect& a, const RectTransform::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST(PuzzleScene, PanelsStayOnScreenAndOffTheBoardInEveryShape) {
    const struct {
        int w, h;
        bool landscape;
    } shapes[] = {{1280, 720, true},  {1920, 1080, true},  {2400, 1080, true},  {1024, 768, true},
                  {720, 1280, false}, {1080, 1920, false}, {1080, 2400, false}, {768, 1024, false}};
    // One game goes through all the shapes, so each layout is reached from the one before;
    // 1024x768 to 720x1280 is the turn to portrait.
    RealPuzzle p;
    p.Frame();
    for (auto s : shapes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        // A resize (or a turn of the phone) between frames.
        p.engine.screen().width = s.w;
        p.engine.screen().height = s.h;
        p.Frame();
        EXPECT_EQ(p.Find("Canvas")->GetComponent<PuzzleLayout>()->landscape, s.landscape);
        Camera* cam = Camera::Main(*p.engine.scene());
        RectTransform::Rect board{cam->WorldToScreenPoint({-5, -5, 0}).xy(),
                                  cam->WorldToScreenPoint({5, 5, 0}).xy()};
        EXPECT_GE(board.min.x, 0);
        EXPECT_GE(board.min.y, 0);
        EXPECT_LE(board.max.x, s.w);
        EXPECT_LE(board.max.y, s.h);
        std::vector<RectTransform::Rect> placed;
        for (const char* name :
             {"ScorePanel", "MovesPanel", "TablePanel", "ButtonsPanel", "Home"}) {
            Vec2 c[4];
            p.Find(name)->GetComponent<RectTransform>()->ScreenCorners(c);
            // Grows from the first corner, so the order of the corners does not matter.
            RectTransform::Rect r{c[0], c[0]};
            for (Vec2 v : c) {
                r.min = {std::min(r.min.x, v.x), std::min(r.min.y, v.y)};
                r.max = {std::max(r.max.x, v.x), std::max(r.max.y, v.y)};
            }
            EXPECT_GE(r.min.x, 0) << name;
            EXPECT_GE(r.min.y, 0) << name;
            EXPECT_LE(r.max.x, s.w) << name;
            EXPECT_LE(r.max.y, s.h) << name;
            EXPECT_FALSE(Overlaps(r, board)) << name;
            // Compares with the panels already placed, which covers each pair once.
            for (auto& other : placed) EXPECT_FALSE(Overlaps(r, other)) << name;
            placed.push_back(r);
        }
    }
}

TEST(PuzzleScene, RunsWithEveryModuleWithoutAnErrorLine) {
    RealPuzzle p(1280, 720, 99, true);
    p.Frames(90);
    EXPECT_EQ(p.log.CountLevel(LogLevel::Error), 0);
    EXPECT_EQ(p.log.CountLevel(LogLevel::Warning), 0);
    // One child for each cell of the ten by ten board.
    EXPECT_EQ(p.m3().container->transform().ChildCount(), 100);
}

}  // namespace
}  // namespace fy::test
