// The puzzle test scene and its pointer helpers.
#include "puzzle_world.h"

#include "platform/anim/animation_curve.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_build.h"

namespace fy::test {

// A free function, because the engine is the first member to be built and needs its configuration
// before setup_ exists. The constructor therefore passes its own parameter here.
static EngineConfig ConfigFor(const PuzzleSetup& s) {
    EngineConfig c;
    c.seed = s.seed;
    c.width = s.width;
    c.height = s.height;
    c.platform = s.platform;
    return c;
}

PuzzleWorld::PuzzleWorld(PuzzleSetup setup)
    : engine(ConfigFor(setup)), pointer(setup.platform), setup_(setup) {
    // The timer is shared by every game the process plays.
    PieceController::moving = 0;
    if (setup.withInterface) InstallInterface(engine);
    // By the time this runs setup_ has been initialised, so the scene builder can read the options
    // through this.
    engine.LoadSceneNow("PuzzleTest", [this](Scene& s) {
        GameObject& camera = s.CreateObject("Main Camera");
        camera.tag = "MainCamera";
        // The cells lie on the plane z = 0, ten units in front of this perspective camera.
        camera.transform().SetLocalPosition({0, 0, -10});
        camera.AddComponent<Camera>().orthographic = false;

        GameObject& controller = s.CreateObject("Match3");
        Match3& m = controller.AddComponent<Match3>();
        auto pack = std::make_shared<CellPack>();
        // A template's index is its variety: SetBoard uses the digit of a cell to pick from this
        // list.
        for (int v = 0; v < 6; ++v)
            pack->Cells.push_back(MakeTemplate("Piece" + std::to_string(v), [](GameObject&) {}));
        m.Pack = pack;
        if (setup_.withCurve)
            m.KablooieCurve =
                std::make_shared<const AnimationCurve>(AnimationCurve::Linear(0, 1, 1, 0));
        if (setup_.withPoof) m.PoofTemplate = MakeTemplate("Poof", [](GameObject&) {});
        if (setup_.withInterface) {
            GameObject& canvas = CreateCanvas(s, "Canvas");
            m.Canvas_Scaler = canvas.GetComponent<CanvasScaler>();
            m.TextPlayerScore =
                &CreateText(canvas, "TextPlayerScore", {0, 1}, {80, -40}, {120, 40}, "");
            m.TextScoreAdvanceTable =
                &CreateText(canvas, "TextScoreAdvanceTable", {0, 0.5f}, {100, 0}, {200, 200}, "");
            m.TextMoves = &CreateText(canvas, "TextMoves", {1, 1}, {-80, -40}, {120, 40}, "");
            m.ButtonHint =
                &CreateButton(canvas, "ButtonHint", {1, 0}, {-80, 40}, {120, 50}, "Hint");
            m.ButtonReset =
                &CreateButton(canvas, "ButtonReset", {1, 0}, {-80, 100}, {120, 50}, "Reset");
            m.GameOverPanel =
                &CreateImage(canvas, "GameOverPanel", {0.5f, 0.5f}, {}, {300, 200}, Color::Black())
                     .gameObject();
        }
        // A borrowed pointer: the component belongs to the scene, so m3() holds good only while
        // that scene keeps the object.
        m3_ = &m;
    });
    // The first frame starts the game and lists its moves.
    Frame();
}

// The pointer state must reach the input before the tick, so that the game sees in this frame what
// was just scripted. The script moves on only afterwards.
void PuzzleWorld::Frame() {
    pointer.BuildFrame(engine.input());
    engine.Tick();
    pointer.AdvanceFrame();
}

void PuzzleWorld::Frames(int n) {
    for (int k = 0; k < n; ++k) Frame();
}

// At least one frame runs even if the condition already holds, because it is tested after each
// frame. With maxFrames at 0 it is never tested and the answer is false.
bool PuzzleWorld::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int k = 0; k < maxFrames; ++k) {
        Frame();
        if (done()) return true;
    }
    return false;
}

// Going through the live camera keeps scripted drags on the cells when a test picks another screen
// size.
Vec2 PuzzleWorld::CellOnScreen(int i, int j) const {
    Camera* cam = Camera::Main(scene());
    return cam->WorldToScreenPoint(Match3::POS(i, j)).xy();
}

// Missing rows and short rows leave their cells empty, and surplus rows or characters are ignored,
// so a test needs to write only the part it cares about.
BoardState MakeState(const std::vector<std::string>& rowsTopFirst) {
    BoardState b;
    for (auto& col : b) col.fill(kEmptyCell);
    for (size_t r = 0; r < rowsTopFirst.size() && r < static_cast<size_t>(kBoardDown); ++r) {
        // Text runs from the top down while j counts from the bottom up. Of ten rows, the first is
        // j = 9 and the last j = 0, so a last row of "1121" puts the 2 at b[2][0].
        int j = kBoardDown - 1 - static_cast<int>(r);
        const std::string& row = rowsTopFirst[r];
        for (int i = 0; i < kBoardAcross && i < static_cast<int>(row.size()); ++i)
            b[i][j] = row[i] >= '0' && row[i] <= '9' ? row[i] - '0' : kEmptyCell;
    }
    return b;
}

// Old pieces are destroyed first, while Board still leads to them, and InitGame_Board runs before
// new ones are hung under the container.
void PuzzleWorld::SetBoard(const std::vector<std::string>& rowsTopFirst) {
    Match3& m = *m3_;
    for (auto& column : m.Board)
        for (auto& cell : column)
            if (cell) scene().Destroy(&cell->gameObject());
    m.InitGame_Board();
    BoardState b = MakeState(rowsTopFirst);
    for (int j = 0; j < kBoardDown; ++j)
        for (int i = 0; i < kBoardAcross; ++i) {
            // Nothing is written for an empty cell, so it keeps what InitGame_Board left there.
            if (b[i][j] == kEmptyCell) continue;
            // The digit indexes the pack directly. With six templates, boards given to SetBoard
            // may use only 0 to 5, although MakeState accepts any digit.
            GameObject* g = scene().Instantiate(*m.Pack->Cells[static_cast<size_t>(b[i][j])],
                                                &m.container->transform());
            PieceController& p = g->AddComponent<PieceController>();
            p.Variety = b[i][j];
            p.DesiredPosition = Match3::POS(i, j);
            // Position and target agree, so the piece neither glides nor holds the timer up.
            g->transform().SetPosition(Match3::POS(i, j));
            m.Board[i][j] = &p;
        }
    // A move list made for the previous board would name moves that no longer fit. Zeroing the
    // timer likewise drops any time the old pieces had left on it.
    m.PossibleMoves.reset();
    PieceController::moving = 0;
}

namespace {

// One finger, as the touch screen reports it.
void FingerOne(ScriptedInput& pointer, TouchPhase phase, Vec2 at) {
    // Every phase carries the same finger number, which ties began, moved and ended together as
    // one touch.
    ScriptCommand c;
    c.kind = ScriptCommand::TouchCmd;
    c.finger = 1;
    c.phase = phase;
    c.x = at.x;
    c.y = at.y;
    pointer.Apply(c);
}

}  // namespace

// Each pointer step runs its own frame, so press, move and release reach the game one at a time
// and never merge into one.
void PuzzleWorld::Press(Vec2 at) {
    if (setup_.platform == Platform::Android)
        FingerOne(pointer, TouchPhase::Began, at);
    else
        pointer.MouseDown(kMouseLeft, at);
    Frame();
}

void PuzzleWorld::MoveTo(Vec2 at) {
    if (setup_.platform == Platform::Android)
        FingerOne(pointer, TouchPhase::Moved, at);
    else
        pointer.MouseMove(at);
    Frame();
}

void PuzzleWorld::Release(Vec2 at) {
    if (setup_.platform == Platform::Android)
        FingerOne(pointer, TouchPhase::Ended, at);
    else
        pointer.MouseUp(kMouseLeft, at);
    Frame();
}

// The game has already handled the release when this returns, so a test can check inputState
// straight away.
void PuzzleWorld::Drag(int fromI, int fromJ, int toI, int toJ) {
    Press(CellOnScreen(fromI, fromJ));
    MoveTo(CellOnScreen(toI, toJ));
    Release(CellOnScreen(toI, toJ));
}

// When there is no lookup hook or it finds no such button, no frame runs and the caller gets
// false. Otherwise the hook fills in the centre to press.
bool PuzzleWorld::PressButton(const std::string& name) {
    Vec2 centre;
    if (!engine.hooks.findButton || !engine.hooks.findButton(name, centre)) return false;
    Press(centre);
    Release(centre);
    return true;
}

// A line shorter than the prefix simply does not match, and an empty prefix matches every line.
// The texts are copied, so the result survives clearing the log.
std::vector<std::string> PuzzleWorld::LinesStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& e : log.entries)
        if (e.text.compare(0, prefix.size(), prefix) == 0) out.push_back(e.text);
    return out;
}

// The count covers the log since it was last cleared, start-up included if it never was.
int PuzzleWorld::CountLines(const std::string& prefix) const {
    return static_cast<int>(LinesStartingWith(prefix).size());
}

}  // namespace fy::test
