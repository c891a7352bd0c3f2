// flopyard_testbed: the game's command line with the engine's test scenes
// registered beside the game's, for the end-to-end tests that need a scene
// the game does not ship ("CoreTest").
#include "game/game_app.h"
#include "scenes/register.h"
#include "support/test_scenes.h"

int main(int argc, char** argv) {
    fy::RegisterAllScenes();
    fy::test::RegisterTestScenes();
    return fy::RunApp(argc, argv, fy::GameApp());
}
