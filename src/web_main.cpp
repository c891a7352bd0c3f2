// flopyard in a browser: the game's scenes and start-up, run by the page
// (see platform/backends/web/web_app.h). Returns at once; the browser then
// calls the frames.
#include "game/game_app.h"
#include "platform/backends/web/web_app.h"
#include "scenes/register.h"

int main(int argc, char** argv) {
    fy::RegisterAllScenes();
    return fy::RunAppInBrowser(argc, argv, fy::GameApp());
}
