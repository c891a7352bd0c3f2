// Touch input: this frame's pointer samples and the state machine that turns
// a grab, a drag toward a neighbour and a lift into a move.
#include <cmath>

#include "match3/match3.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace fy {

// Runs a drag as a state machine over inputState, stepped by UpdateInputLogic with this frame's
// samples from GatherMicroTouches. A single new touch in OFF grabs a piece and stores its cell;
// DRAGGING keeps that piece under the finger and sends the neighbour in otherPiece to the vacated
// cell as a preview. The lift either hands proposedMove to the resolution coroutine or goes
// through ReleaseDrag. INVALID then ignores input until no pointer is left, so one touch can't
// grab twice. The swap in Board itself waits for PerformUserMove.
std::vector<MicroTouch> Match3::GatherMicroTouches() {
    std::vector<MicroTouch> samples;
    Engine* e = Engine::Current();
    if (!e) return samples;
    const InputSnapshot& in = e->input();
    // Every platform of ours reads the mouse; the platform layer never
    // reports one finger as both a mouse and a touch.
    bool left = in.GetMouseButton(kMouseLeft) || in.GetMouseButtonUp(kMouseLeft);
    // A release can arrive with the button no longer held, so the up event is asked for too;
    // otherwise the Ended sample would be missing and a drag could not finish as a move.
    bool right = in.GetMouseButton(kMouseRight) || in.GetMouseButtonUp(kMouseRight);
    samples.reserve(static_cast<size_t>(left) + static_cast<size_t>(right) + in.touches.size());
    auto mouseSample = [&](int32_t finger, int button) {
        MicroTouch t;
        t.fingerId = finger;
        t.position = Vec3{in.mousePosition.x, in.mousePosition.y, 0};
        t.phase = static_cast<int32_t>(TouchPhase::Moved);
        if (in.GetMouseButtonDown(button)) t.phase = static_cast<int32_t>(TouchPhase::Began);
        if (in.GetMouseButtonUp(button)) t.phase = static_cast<int32_t>(TouchPhase::Ended);
        samples.push_back(t);
    };
    if (left) mouseSample(MicroTouch::kLeftMouse, kMouseLeft);
    if (right) mouseSample(MicroTouch::kRightMouse, kMouseRight);
    for (const Touch& touch : in.touches) {
        MicroTouch t;
        t.fingerId = touch.fingerId;
        t.position = Vec3{touch.position.x, touch.position.y, 0};
        t.phase = static_cast<int32_t>(touch.phase);
        samples.push_back(t);
    }
    return samples;
}

Vec3 Match3::GetWorldPosition(Vec3 screenPosition) const {
    if (!cam) return {screenPosition.x, screenPosition.y, 0};
    Vec3 w = cam->ScreenToWorldPoint(screenPosition);
    w.z = 0;
    return w;
}

bool Match3::GetFingerCell(Vec3 screenPosition, int32_t& iOut, int32_t& jOut) const {
    iOut = 0;
    jOut = 0;
    // Without a camera no screen point can be placed on the board.
    if (!cam) return false;
    Vec3 w = GetWorldPosition(screenPosition);
    // Both bounds inclusive: a point on a border goes to the lower row,
    // then to the left column.
    for (int32_t j = 0; j < Down; ++j)
        for (int32_t i = 0; i < Across; ++i)
            if (std::fabs(POS(i, j).y - w.y) <= CellTouchExtent &&
                std::fabs(POS(i, j).x - w.x) <= CellTouchExtent) {
                iOut = i;
                jOut = j;
                return true;
            }
    // The point lies outside the square of each cell. The outputs are still 0,0, which is a real
    // cell, so callers have to go by the return value.
    return false;
}

PieceController* Match3::TryToGrabPiece(int32_t i, int32_t j) const {
    if (i < 0 || j < 0 || i >= Across || j >= Down) return nullptr;
    return Board[i][j].get();
}

PieceController* Match3::TryToGrabPiece(Vec3 screenPosition) const {
    int32_t i, j;
    if (!GetFingerCell(screenPosition, i, j)) return nullptr;
    return TryToGrabPiece(i, j);
}

void Match3::MakePieceFollowFinger(PieceController* piece, Vec3 screenPosition) const {
    // Sets only the target: the piece glides there in its own Update and trails a fast finger.
    if (piece) piece->DesiredPosition = GetWorldPosition(screenPosition);
}

void Match3::ReleaseDrag() {
    inputState = InputState::INVALID;
    RestorePieceToBoardLocation(otherPiece.get());
    otherPiece = nullptr;
    DropHeldPiece();
}

void Match3::UpdateInputLogic() {
    // Cleared each frame, so a lift counts as a move only if the finger is over a fitting cell in
    // that same frame. Dragging out and back to the start cancels.
    moveIsDimensionallyLegal = false;
    const std::vector<MicroTouch> samples = GatherMicroTouches();
    const size_t n = samples.size();
    switch (inputState) {
        case InputState::INVALID:
            if (n == 0) inputState = InputState::OFF;
            break;

        case InputState::OFF: {
            otherPiece = nullptr;
            if (n != 1 || samples[0].phase != static_cast<int32_t>(TouchPhase::Began)) break;
            int32_t i, j;
            if (GetFingerCell(samples[0].position, i, j)) heldPiece = TryToGrabPiece(i, j);
            if (heldPiece) {
                LogLine(LogLevel::Info) << "Grabbed piece at (" << i << "," << j << ")";
                originalCellI = i;
                originalCellJ = j;
                inputState = InputState::DRAGGING;
            } else {
                // A touch that begins off the board waits until it is lifted.
                inputState = InputState::INVALID;
            }
            break;
        }

        case InputState::DRAGGING: {
            // A second pointer, a lost sample or a held piece destroyed meanwhile ends the drag
            // without a move.
            if (n != 1 || !heldPiece) {
                ReleaseDrag();
                break;
            }
            const MicroTouch& t = samples[0];
            MakePieceFollowFinger(heldPiece.get(), t.position);
            int32_t fi, fj;
            if (GetFingerCell(t.position, fi, fj)) {
                int32_t si = iSign(fi - originalCellI), sj = iSign(fj - originalCellJ);
                // Exactly one axis may differ. From (2,3), a finger at (5,3) gives signs 1 and 0
                // and the target (3,3); (3,4) gives 1 and 1, a diagonal, and is refused, as is
                // (2,3) itself with a sum of 0.
                if (std::abs(si) + std::abs(sj) == 1) {
                    // One step toward the finger, however far it is.
                    int32_t ti = originalCellI + si, tj = originalCellJ + sj;
                    PieceController* p = TryToGrabPiece(ti, tj);
                    // The finger has moved on to another neighbour. The old one must get its own
                    // place back before the reference is replaced, or it would stay at the held
                    // piece's cell.
                    if (otherPiece.get() != p && otherPiece) {
                        RestorePieceToBoardLocation(otherPiece.get());
                        otherPiece = nullptr;
                    }
                    otherPiece = p;
                    SendPieceToCellLocation(otherPiece.get(), originalCellI, originalCellJ);
                    proposedMove = PieceMove::CreateFromTo(originalCellI, originalCellJ, ti, tj);
                    moveIsDimensionallyLegal = true;
                } else {
                    RestorePieceToBoardLocation(otherPiece.get());
                    otherPiece = nullptr;
                }
            } else {
                RestorePieceToBoardLocation(otherPiece.get());
                otherPiece = nullptr;
            }
            // A cancelled touch is not Ended and makes no move; the drag is released on a later
            // frame, when its sample is gone.
            if (t.phase != static_cast<int32_t>(TouchPhase::Ended)) break;
            if (!moveIsDimensionallyLegal) {
                ReleaseDrag();
                break;
            }
            LogLine(LogLevel::Info) << "Moving! -> " << proposedMove.ToString();
            if (CheckMoveForMatch(proposedMove)) {
                LogLine(LogLevel::Info) << "Good move: " << proposedMove.ToString();
                // Set before the sequence starts, so later frames ignore input while the board
                // resolves. MoveFinished runs only after the refill has settled.
                inputState = InputState::COLLAPSING;
                StartCoroutine(PerformUserMoveAndCollapseBoardAsNecessary(
                    proposedMove, [this] { MoveFinished(); }));
                // The swap that starts the resolution sends both pieces on.
                otherPiece = nullptr;
                heldPiece = nullptr;
            } else {
                LogLine(LogLevel::Info) << "No match: " << proposedMove.ToString();
                ReleaseDrag();
            }
            break;
        }

        case InputState::COLLAPSING:
        case InputState::GAMEOVER: break;
    }
}

}  // namespace fy
