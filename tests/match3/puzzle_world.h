// A puzzle scene for the tests: camera, board controller with six plain
// piece templates, optionally the texts, buttons, panel and scaler, driven
// frame by frame through the real engine loop and the scripted pointer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "match3/match3.h"
#include "platform/script/script.h"
#include "platform/core/engine_all.h"

namespace fy::test {

struct PuzzleSetup {
    bool withInterface = true;  // texts, buttons, game-over panel, canvas scaler
    bool withCurve = true;
    bool withPoof = true;
    int width = 1280, height = 720;
    uint64_t seed = 7;
    Platform platform = Platform::Desktop;
};

class PuzzleWorld {
public:
    explicit PuzzleWorld(PuzzleSetup setup = {});

    Engine engine;
    MemoryLogSink log;
    ScriptedInput pointer;

    Match3& m3() const { return *m3_; }
    Scene& scene() const { return *engine.scene(); }

    // One frame with the pointer as scripted so far.
    void Frame();
    void Frames(int n);
    // Frames until `done` holds (checked after each frame); false when
    // `maxFrames` ran out first.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 2000);

    Vec2 CellOnScreen(int i, int j) const;
    // Replaces the pieces by a hand-made board: rows from the top (j = 9)
    // down, one character per cell, a digit for the variety or '.' for an
    // empty cell. Pieces sit settled on their cells; the move list is due.
    void SetBoard(const std::vector<std::string>& rowsTopFirst);
    BoardState State() const { return m3_->ExtractBoardState(); }

    // The left mouse button (or, on android, finger 1).
    void Press(Vec2 at);
    void MoveTo(Vec2 at);
    void Release(Vec2 at);
    // Press on one cell, move to another, lift there: three frames.
    void Drag(int fromI, int fromJ, int toI, int toJ);

    // Presses and releases a button by its object's name through the event
    // system, as the script's `button NAME` does: two frames.
    bool PressButton(const std::string& name);

    // Lines that start with `prefix`.
    int CountLines(const std::string& prefix) const;
    std::vector<std::string> LinesStartingWith(const std::string& prefix) const;

private:
    PuzzleSetup setup_;
    Match3* m3_ = nullptr;
};

// A board state from rows written top first, as SetBoard takes them.
BoardState MakeState(const std::vector<std::string>& rowsTopFirst);

}  // namespace fy::test
