// flopyard: the game's scenes and start-up, run from the command line (see
// platform/runtime/app.h).
#include "game/game_app.h"
#include "scenes/register.h"

int main(int argc, char** argv) {
    fy::RegisterAllScenes();
    return fy::RunApp(argc, argv, fy::GameApp());
}
