// Text form, decoding and construction of moves.
#include "match3/board_types.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/core/log.h"

namespace fy {

// Writes a swap of two neighbouring cells as text, splits it into its cells and builds it from two
// cells given in either order.
std::string PieceMove::ToString() const {
    std::string s = "[PieceMove (";
    AppendInt(s, i);
    s += ',';
    AppendInt(s, j);
    s += right ? ") Right]" : ") Down]";
    return s;
}

void PieceMove::DecodeMove(int32_t& fromI, int32_t& fromJ, int32_t& toI, int32_t& toJ) const {
    fromI = i;
    fromJ = j;
    toI = right ? i + 1 : i;
    toJ = right ? j : j + 1;
}

PieceMove PieceMove::CreateFromTo(int32_t fromI, int32_t fromJ, int32_t toI, int32_t toJ) {
    // The summed distance rejects a diagonal, (2,3) to (3,4) giving 2, and also a cell paired with
    // itself, giving 0.
    if (std::abs(toI - fromI) + std::abs(toJ - fromJ) != 1) {
        LogLine(LogLevel::Error) << "PieceMove CreateFromTo(): (" << fromI << "," << fromJ << ") to ("
                                 << toI << "," << toJ << ")";
        throw std::invalid_argument("Move must be exactly one unit in a single direction");
    }
    PieceMove mv;
    // Taking the smaller index makes both directions one move: (5,3) to (4,3) and its reverse both
    // store (4,3) with right set.
    mv.i = fromI < toI ? fromI : toI;
    mv.j = fromJ < toJ ? fromJ : toJ;
    mv.right = fromI != toI && fromJ == toJ;
    return mv;
}

}  // namespace fy
