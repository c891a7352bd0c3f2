// The game's start-up.
#include "game/game_app.h"

#include "common/sounds.h"
#include "game/project_settings.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "scenes/register.h"

namespace fy {

AppDescription GameApp() {
    AppDescription app;
    app.firstScene = kFirstScene;
    app.project = GameProjectSettings();
    app.prepare = [](Engine& engine) {
        // The clips are made once, up front, rather than at the first sound.
        const ClipLibrary& sounds = ClipLibrary::Shared();
        if (AudioSystem* audio = engine.Get<AudioSystem>()) audio->Prepare(sounds.All());
    };
    return app;
}

}  // namespace fy
