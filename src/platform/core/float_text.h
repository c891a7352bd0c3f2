// The shortest text that reads back as the same float, written exactly as
// the standard library's std::to_chars(first, last, float) writes it: the
// fewest significant digits that round-trip (the nearest such when several
// do), in fixed or scientific notation, whichever is shorter (fixed on a
// tie), "inf", "nan", signs kept. The log formats every float through this
// where the standard library lacks a floating-point std::to_chars (the web
// compiler's); elsewhere tests hold it to the library's own answer.
#pragma once

namespace fy {

// Characters the longest float text takes ("-340282346638528859811704183484516925440").
inline constexpr int kFloatTextMax = 48;

// Writes the text of `v` at `out` (room for kFloatTextMax characters) and
// returns the end. No terminating zero.
char* WriteShortestFloat(char* out, float v);

}  // namespace fy
