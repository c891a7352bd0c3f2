// The game as the command line starts it: its first scene, its project
// settings, and what it prepares before the first scene: its sounds, made
// once up front and handed to the sound device, the interface's click and
// the impact sounds.
#pragma once

#include "platform/runtime/app.h"

namespace fy {

AppDescription GameApp();

}  // namespace fy
