// The game's start-up.
#include "game/game_app.h"

#include "common/impact_sounds.h"
#include "common/sounds.h"
#include "game/project_settings.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/ui/event_system.h"
#include "sandbox/tools/yard_files.h"
#include "scenes/register.h"

namespace fy {

AppDescription GameApp() {
    AppDescription app;
    app.firstScene = kFirstScene;
    app.project = GameProjectSettings();
    app.product = {"Flopyard", "flopyard", "org.flopyard.game"};
    // The sandbox's yard, kept in the user's data folder (or where --yard says).
    app.saveFileName = "yard.json";
    app.checkSaveFile = CheckYardFile;
    app.prepare = [](Engine& engine) {
        // No clip is made before the first frame: the sound subsystem makes
        // them in the background of the frames after it (the few of moments
        // of play when first played), and any played sooner as it plays.
        const ClipLibrary& sounds = ClipLibrary::Shared();
        if (AudioSystem* audio = engine.Get<AudioSystem>()) audio->Prepare(sounds.UpFront());
        // Every button of both games clicks, and every body sounds as it strikes.
        if (EventSystem* ui = engine.Get<EventSystem>()) ui->SetClickSound(sounds.Later("click"));
        // The main menu's backdrop drops props without end: heard, they
        // would patter under the menu for as long as it is open.
        ImpactSounds::Settings impacts;
        impacts.silentScenes = {"MainMenu"};
        InstallImpactSounds(engine, impacts);
    };
    return app;
}

}  // namespace fy
