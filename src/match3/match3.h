// The puzzle's board controller: a 10 by 10 grid of pieces, the moves that
// would make a match, scanning and scoring runs, placing pieces, refilling,
// resolving a move with its cascades, touch input, and the game loop with
// its moves counter, hints and game over.
//
// The code is spread over several files by concern: match3_board.cpp (grid,
// board states, moves, scanning, score, placement), match3_resolve.cpp
// (refill, board dump, the move resolution), match3_input.cpp (samples and
// the input state machine) and match3_game.cpp (start-up, new game, frame
// step, moves, hints, game over).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "match3/board_types.h"
#include "match3/cell_pack.h"
#include "match3/piece_controller.h"
#include "platform/core/component.h"
#include "platform/core/sequence.h"
#include "platform/core/template.h"

namespace fy {

class AnimationCurve;
class Button;
class Camera;
class CanvasScaler;
class GameObject;
class Text;

class Match3 : public Behaviour {
public:
    FY_COMPONENT(Match3)

    static constexpr int32_t Across = kBoardAcross;
    static constexpr int32_t Down = kBoardDown;
    static constexpr int32_t IsEmptyCell = kEmptyCell;
    static constexpr int32_t ScoreFor3 = 20;
    static constexpr int32_t ScoreFor4 = 50;
    static constexpr int32_t ScoreFor5 = 100;
    static constexpr float CellSpacing = 1.0f;                  // world units between cell centres
    static constexpr float DistanceAboveTopLineToSpawn = 3.0f;  // world units above the top row
    static constexpr float CellTouchExtent = 0.5f;              // half a cell's touch square
    static constexpr float CamOrthoLandscapeSize = 6.0f;        // camera half-height, world units
    static constexpr int32_t MovesPerGame = 25;
    static constexpr int32_t VarietiesPerGame = 6;
    static constexpr int MaxDrawsPerCell = 100;
    static constexpr float RowStaggerDelay = 0.1f;  // seconds per row at a new game
    static constexpr float FallRowsPerSecond = 20.f;  // a piece leaving row j waits j / 20 s
    static constexpr float ClearDuration = 0.25f;   // seconds the resolution waits after clearing
    static constexpr float HintShowTime = 0.2f;     // seconds the hinted pairs stay swapped
    static constexpr float PoofLifetime = 2.0f;     // seconds

    using PieceGrid = std::array<std::array<Ref<PieceController>, Down>, Across>;

    // Set by the scene; each may be left empty, and the steps that need it
    // are skipped.
    CellPackRef Pack;
    std::shared_ptr<const AnimationCurve> KablooieCurve;
    TemplateRef PoofTemplate;
    Ref<CanvasScaler> Canvas_Scaler;
    Ref<Text> TextPlayerScore;
    Ref<Text> TextScoreAdvanceTable;
    Ref<Text> TextMoves;
    Ref<Button> ButtonHint;
    Ref<Button> ButtonReset;
    Ref<GameObject> GameOverPanel;

    // Kept by the code.
    Ref<GameObject> container;
    int32_t NumCellVarieties = VarietiesPerGame;
    PieceGrid Board;
    // Absent: due to be rebuilt (and listed) by the next frame step.
    std::optional<std::vector<PieceMove>> PossibleMoves;
    bool hintLockout = false;
    InputState inputState = InputState::INVALID;
    Ref<PieceController> heldPiece;
    Ref<PieceController> otherPiece;
    int32_t originalCellI = 0;
    int32_t originalCellJ = 0;
    bool moveIsDimensionallyLegal = false;
    PieceMove proposedMove;
    Ref<Camera> cam;
    int32_t currentPlayerScore = 0;
    int32_t movesRemaining = 0;
    int32_t OrientationWidth = 0;
    int32_t OrientationHeight = 0;

    void Start() override;
    void Update() override;
    void Describe(Describer& d) override;

    // Board model and moves.
    BoardState ExtractBoardState() const;
    static bool CheckBoardHasMatches(const BoardState& board);
    bool CheckMoveForMatch(const PieceMove& mv) const;
    // The same test on a state the caller has already extracted; the state
    // itself is left as it was.
    static bool CheckMoveForMatch(const BoardState& board, const PieceMove& mv);
    // Both cells of the move lie on the board.
    static bool IsMoveOnBoard(const PieceMove& mv);
    void GenerateAllPossibleMovesThatResultInMatch();
    void InitGame_Board();

    // Scanning and score.
    static const std::array<Scanline, Across + Down>& AllScannableScanlines();
    std::unordered_set<CellLocation> FindAndScoreMatches();
    void CheckAndScoreRunCells(std::unordered_set<CellLocation>& allWinningLocations,
                               const std::vector<CellLocation>& runCells);
    bool AwardScoreForRunCount(int32_t runcount);
    void SetScore(int32_t score);
    void AddScore(int32_t points) { SetScore(currentPlayerScore + points); }
    void ResetScore() { SetScore(0); }
    void StartScoringTable();

    // Placement.
    static Vec3 POS(int32_t i, int32_t j);
    static Vec3 SendPieceToCellLocation(PieceController* piece, int32_t i, int32_t j);
    void RestorePieceToBoardLocation(PieceController* piece);
    void DropHeldPiece();

    // Refill and move resolution. RefillBoard throws std::runtime_error after
    // its error lines when a cell cannot be filled without a match.
    void RefillBoard(bool ForceNoMatches, bool StaggerVerticalDelay);
    static void DebugDumpBoard(const BoardState& board);
    void PerformUserMove(const PieceMove& mv);
    void KablooiePiece(PieceController* piece, float delay);
    Sequence PerformUserMoveAndCollapseBoardAsNecessary(PieceMove move,
                                                        std::function<void()> onFinished);

    // Input.
    static std::vector<MicroTouch> GatherMicroTouches();
    void UpdateInputLogic();
    void InitGame_InputLogic() { inputState = InputState::INVALID; }
    Vec3 GetWorldPosition(Vec3 screenPosition) const;
    bool GetFingerCell(Vec3 screenPosition, int32_t& iOut, int32_t& jOut) const;
    PieceController* TryToGrabPiece(int32_t i, int32_t j) const;
    PieceController* TryToGrabPiece(Vec3 screenPosition) const;
    void MakePieceFollowFinger(PieceController* piece, Vec3 screenPosition) const;
    static int32_t iSign(int32_t x) { return x < 0 ? -1 : (x > 0 ? 1 : 0); }

    // Game loop.
    void InitGame();
    void ShowHints();
    Sequence ShowHintsCoRo(std::function<void()> onFinished);
    void StartMetrics();
    void UpdateScreenOrientation();
    void SetMovesRemaining(int32_t moves);
    void ResetMoves() { SetMovesRemaining(MovesPerGame); }
    bool ConsumeMove();
    void SetGameOver();
    // The handler every accepted move hands to its resolution.
    void MoveFinished();

    // Colour of the moves text for a count of moves left.
    static Color MovesColor(int32_t moves);

private:
    Sequence KablooieCoRo(Ref<PieceController> piece, float delay);
    void ReleaseDrag();
    void ListPossibleMoves();
};

}  // namespace fy
