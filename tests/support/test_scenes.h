// Scenes of the engine's own tests, registered by the tests (and by the test
// build of the command line) only: the game's binary does not carry them.
#pragma once

namespace fy::test {

// "CoreTest": objects that exercise every engine moment, timers, sequences,
// cloning and delayed destruction, deterministically, with no game
// behaviour.
void RegisterTestScenes();

}  // namespace fy::test
