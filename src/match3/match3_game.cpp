// The game loop: start-up, a new game (also Reset), the frame step with its
// screen-shape handling and move listing, the score and moves texts, the
// move-finished handler, game over and the Hint button's swap-and-back.
#include <stdexcept>

#include "match3/match3.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace fy {

// Runs the puzzle from start-up to game over. Start hooks up the buttons, finds the camera and
// begins a game through InitGame, which the Reset button calls too. Each Update follows the
// screen's shape, lists the possible moves if the list is absent, then handles input. MoveFinished
// drops the list, so the next Update rebuilds it, and spends a move; the game ends when no moves
// are left to spend or the new list is empty.
void Match3::Start() {
    // A subscription may outlive this controller (the button is another
    // object), so it reaches it through a weak reference.
    Ref<Match3> self = this;
    if (ButtonHint) ButtonHint->onClick.Subscribe([self] { if (self) self->ShowHints(); });
    if (ButtonReset) ButtonReset->onClick.Subscribe([self] { if (self) self->InitGame(); });
    StartMetrics();
    StartScoringTable();
    InitGame();
}

void Match3::StartMetrics() {
    cam = Camera::Main(scene());
    if (cam) cam->orthographic = true;
}

void Match3::InitGame() {
    // Empty at the first game; on a reset this removes the previous game's container before the
    // reference is overwritten.
    if (container) scene().Destroy(container.get());
    container = &scene().CreateObject("container");
    if (GameOverPanel) GameOverPanel->SetActive(false);
    NumCellVarieties = VarietiesPerGame;
    SetScore(0);
    SetMovesRemaining(MovesPerGame);
    InitGame_InputLogic();
    // The grid must be emptied before RefillBoard, or the pieces of the previous game would still
    // occupy it.
    InitGame_Board();
    try {
        RefillBoard(true, true);
    } catch (const std::exception& e) {
        // The failed refill ends the set-up here, as an uncaught failure
        // would: the Hint button stays as it was.
        Log::Error(e.what());
        return;
    }
    if (ButtonHint) ButtonHint->SetInteractable(true);
}

void Match3::Update() {
    UpdateScreenOrientation();
    // Comes before input, so that when an empty list ends the game, GAMEOVER is already set as
    // UpdateInputLogic runs.
    if (!PossibleMoves) ListPossibleMoves();
    UpdateInputLogic();
}

void Match3::ListPossibleMoves() {
    // Leaves a list in PossibleMoves even when no move is found, which makes the dereference below
    // valid and stops Update from listing again each frame.
    GenerateAllPossibleMovesThatResultInMatch();
    const std::vector<PieceMove>& moves = *PossibleMoves;
    std::string text = "Moves (";
    AppendInt(text, static_cast<long long>(moves.size()));
    text += "):\n";
    // The longest line, such as "[PieceMove (8,9) Right]" with its newline, takes 24 characters.
    text.reserve(text.size() + moves.size() * 24);
    for (const PieceMove& mv : moves) {
        text += mv.ToString();
        text += '\n';
    }
    Log::Info(text);
    if (moves.empty()) {
        Log::Info("NO MORE MOVES!");
        SetGameOver();
    }
}

void Match3::UpdateScreenOrientation() {
    const int32_t w = engine().screen().width, h = engine().screen().height;
    if (w == OrientationWidth && h == OrientationHeight) return;
    OrientationWidth = w;
    OrientationHeight = h;
    // Also keeps zero out of the divisions below. The size is already recorded, so the restored
    // window counts as a change and is handled then.
    if (w <= 0 || h <= 0) return;  // a minimised window has no shape to follow
    if (cam) {
        // In portrait the half-height grows so that the half-width stays 6: a 600 by 800 screen
        // gives 8, and 8 * 600 / 800 is 6 again.
        cam->orthographicSize = h > w ? CamOrthoLandscapeSize * static_cast<float>(h) / static_cast<float>(w)
                                      : CamOrthoLandscapeSize;
    }
    if (Canvas_Scaler) {
        if (w > h) {
            Canvas_Scaler->referenceResolution = {800, 600};
        } else {
            // Fixes the width near 600 and takes the height from the screen's shape, in whole
            // numbers that round down: 600 by 800 stays as it is, while 1080 by 1920 gives 599 by
            // 1066. A square screen comes here too and gives 600 by 600.
            int32_t a = (600 * h) / w;
            int32_t b = (a * w) / h;
            Canvas_Scaler->referenceResolution = {static_cast<float>(b), static_cast<float>(a)};
        }
    }
}

void Match3::SetScore(int32_t score) {
    LogLine(LogLevel::Info) << "SetScore(" << score << ");";
    currentPlayerScore = score;
    if (TextPlayerScore) {
        std::string s;
        AppendInt(s, score);
        TextPlayerScore->SetText(std::move(s));
    }
}

void Match3::StartScoringTable() {
    if (!TextScoreAdvanceTable) return;
    std::string s = "Score Advance Table:\n\n";
    // The points come from the constants that AwardScoreForRunCount pays, so the table follows a
    // change to them.
    s += "Match 3 --> +";
    AppendInt(s, ScoreFor3);
    s += "\n";
    s += "Match 4 --> +";
    AppendInt(s, ScoreFor4);
    s += "\n";
    s += "Match 5 --> +";
    AppendInt(s, ScoreFor5);
    s += "\n";
    s += "\n<color=#ffff00>Can you beat 1000?</color>";
    TextScoreAdvanceTable->SetText(std::move(s));
}

// White from 10 moves up, yellow from 9 down to 5, red from 4 down.
Color Match3::MovesColor(int32_t moves) {
    if (moves >= 10) return {1, 1, 1, 1};
    if (moves >= 5) return {1, 0.92156863f, 0.015686275f, 1};
    return {1, 0, 0, 1};
}

void Match3::SetMovesRemaining(int32_t moves) {
    movesRemaining = moves;
    if (TextMoves) {
        std::string s;
        AppendInt(s, moves);
        TextMoves->SetText(std::move(s));
        TextMoves->color = MovesColor(moves);
    }
}

bool Match3::ConsumeMove() {
    // The count stops at zero: 25 becomes 24 and returns false, 1 becomes 0 and returns true, and
    // 0 stays 0 and returns true.
    int32_t left = movesRemaining > 0 ? movesRemaining - 1 : movesRemaining;
    SetMovesRemaining(left);
    return left <= 0;
}

void Match3::MoveFinished() {
    // Has to come before SetGameOver, whose GAMEOVER state it would otherwise overwrite.
    inputState = InputState::INVALID;
    PossibleMoves.reset();
    if (ConsumeMove()) SetGameOver();
}

void Match3::SetGameOver() {
    LogLine(LogLevel::Info) << "GAME OVER! Score: " << currentPlayerScore;
    inputState = InputState::GAMEOVER;
    if (GameOverPanel) GameOverPanel->SetActive(true);
    if (ButtonHint) ButtonHint->SetInteractable(false);
}

void Match3::ShowHints() {
    // One hint runs at a time: clicks are ignored until the running sequence ends and its callback
    // clears the flag.
    if (hintLockout) return;
    hintLockout = true;
    StartCoroutine(ShowHintsCoRo([this] { hintLockout = false; }));
}

Sequence Match3::ShowHintsCoRo(std::function<void()> onFinished) {
    // Runs however the sequence ends: finished, failed or cut short.
    auto finish = [onFinished] { if (onFinished) onFinished(); };
    ScopeGuard<decltype(finish)> guard(finish);
    // Lists from the grid as it stands, so there is a list to copy even if MoveFinished has just
    // reset it.
    GenerateAllPossibleMovesThatResultInMatch();
    // Copies: the list may be rebuilt by a frame step while this waits.
    const std::vector<PieceMove> moves = *PossibleMoves;
    // The first pass shows the pairs swapped and the second sends them back. Only the pieces'
    // desired positions change; Board keeps each piece in its own cell, which is what lets the
    // second pass find where it belongs.
    for (int onoff = 0; onoff < 2; ++onoff) {
        for (const PieceMove& mv : moves) {
            int32_t fi, fj, ti, tj;
            mv.DecodeMove(fi, fj, ti, tj);
            // Looked up afresh in each pass, since the grid may change during the wait; a cell
            // that is empty by then is skipped.
            PieceController* from = Board[fi][fj].get();
            PieceController* to = Board[ti][tj].get();
            if (!from || !to) continue;
            if (onoff == 0) {
                // A piece that occurs in several moves goes to the target of the last one, as each
                // call replaces the position before it.
                SendPieceToCellLocation(from, ti, tj);
                SendPieceToCellLocation(to, fi, fj);
            } else {
                RestorePieceToBoardLocation(from);
                RestorePieceToBoardLocation(to);
            }
        }
        // Waits only between the passes, so the sequence ends as soon as the pieces are sent back.
        if (onoff == 0) co_await WaitSeconds{HintShowTime};
    }
}

void Match3::Describe(Describer& d) {
    d.Field("Canvas_Scaler", Canvas_Scaler);
    d.Field("TextPlayerScore", TextPlayerScore);
    d.Field("TextScoreAdvanceTable", TextScoreAdvanceTable);
    d.Field("TextMoves", TextMoves);
    d.Field("ButtonHint", ButtonHint);
    d.Field("ButtonReset", ButtonReset);
    d.Field("GameOverPanel", GameOverPanel);
    d.Field("PoofTemplate", PoofTemplate);
    d.Field("container", container);
    d.Field("NumCellVarieties", NumCellVarieties);
    d.Field("hintLockout", hintLockout);
    d.Field("inputState", inputState);
    d.Field("heldPiece", heldPiece);
    d.Field("otherPiece", otherPiece);
    d.Field("originalCellI", originalCellI);
    d.Field("originalCellJ", originalCellJ);
    d.Field("moveIsDimensionallyLegal", moveIsDimensionallyLegal);
    d.Field("currentPlayerScore", currentPlayerScore);
    d.Field("movesRemaining", movesRemaining);
    d.Field("OrientationWidth", OrientationWidth);
    d.Field("OrientationHeight", OrientationHeight);
    d.Action("InitGame", this, &Match3::InitGame);
    d.Action("ShowHints", this, &Match3::ShowHints);
}

}  // namespace fy
