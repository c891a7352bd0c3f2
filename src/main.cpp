// flopyard: the game's scenes and project settings, run from the command
// line (see platform/runtime/app.h).
#include "game/project_settings.h"
#include "platform/runtime/app.h"
#include "scenes/register.h"

int main(int argc, char** argv) {
    fy::RegisterAllScenes();
    return fy::RunApp(argc, argv, {fy::kFirstScene, fy::GameProjectSettings()});
}
