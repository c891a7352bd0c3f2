// The puzzle's small value types: a cell, a swap of two neighbouring cells,
// a scan line, a touch sample, the input states and the integer board state
// on which every "would this hold a match" question is answered.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/math.h"

namespace fy {

// Grid size shared by the board, its integer copies and the scans.
inline constexpr int32_t kBoardAcross = 10;  // columns, i, left to right
inline constexpr int32_t kBoardDown = 10;    // rows, j, bottom to top
inline constexpr int32_t kEmptyCell = -1;

// Varieties by [i][j]; kEmptyCell where no piece is. A plain value: every
// copy belongs to whoever made it.
using BoardState = std::array<std::array<int32_t, kBoardDown>, kBoardAcross>;

struct CellLocation {
    int32_t i = 0;
    int32_t j = 0;

    bool Equals(const CellLocation& cl) const { return i == cl.i && j == cl.j; }
    bool operator==(const CellLocation& cl) const { return Equals(cl); }
    // The plain sum, wrapping: (2,3) and (3,2) collide and stay distinct keys.
    int32_t GetHashCode() const {
        return static_cast<int32_t>(static_cast<uint32_t>(i) + static_cast<uint32_t>(j));
    }
};

// One swap, stored by the cell with the smaller index: "to" is one column to
// the right when `right`, else one row up (the text still calls that "Down").
struct PieceMove {
    int32_t i = 0;
    int32_t j = 0;
    bool right = false;

    bool operator==(const PieceMove&) const = default;
    std::string ToString() const;
    void DecodeMove(int32_t& fromI, int32_t& fromJ, int32_t& toI, int32_t& toJ) const;
    // Throws std::invalid_argument, after an error line, unless the two
    // cells are neighbours in one direction.
    static PieceMove CreateFromTo(int32_t fromI, int32_t fromJ, int32_t toI, int32_t toJ);
};

// First cell of a line and the step to the next one; steps are 0 or 1.
struct Scanline {
    int32_t i = 0;
    int32_t j = 0;
    int32_t im = 0;
    int32_t jm = 0;
};

// One pointer this frame: a finger, or the mouse (-99 left, -98 right).
struct MicroTouch {
    static constexpr int32_t kLeftMouse = -99;
    static constexpr int32_t kRightMouse = -98;
    int32_t fingerId = 0;
    int32_t phase = 0;  // 0 began, 1 moved, 2 stationary, 3 ended, 4 cancelled
    Vec3 position{};    // screen pixels from the lower left corner, z = 0
};

enum class InputState : int32_t { INVALID = 0, OFF = 1, DRAGGING = 2, COLLAPSING = 3, GAMEOVER = 4 };

}  // namespace fy

template <>
struct std::hash<fy::CellLocation> {
    size_t operator()(const fy::CellLocation& c) const noexcept {
        return static_cast<size_t>(static_cast<uint32_t>(c.GetHashCode()));
    }
};
