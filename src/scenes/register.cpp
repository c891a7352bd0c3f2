// Scene registration.
#include "scenes/register.h"

namespace fy {

// Calls each scene's own register function; a new scene needs a line here.
void RegisterAllScenes() {
    RegisterMainMenuScene();
    RegisterDemoScene();
    RegisterMatch3Scene();
    RegisterSampleScene();
    RegisterRagdollYardScene();
}

}  // namespace fy
