// The seconds left of a weapon's timed wait (a fuse, the next shot), as a
// state field a snapshot can carry.
#pragma once

#include <algorithm>

#include "platform/core/describe.h"

namespace fy {

// `due` is the game time the wait ends (< 0 before Start), `now` the game
// time, `whole` the wait a fresh weapon starts with and `restored` the
// seconds a restored one starts with (< 0: none). The field reads what is
// left; a value written to it becomes `restored`, never below zero.
inline void WaitLeftField(Describer& d, const char* name, double due, double now, double whole,
                          double& restored) {
    const double left0 = due < 0 ? (restored < 0 ? whole : restored) : due - now;
    double left = left0;
    d.Field(name, left);
    if (left != left0) restored = std::max(0.0, left);
}

}  // namespace fy
