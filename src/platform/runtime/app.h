// The command line's whole run, for any game built on the engine: parse the
// options, read the script, open the log, make the engine with the game's
// project settings, wire the modules, load the first scene and hand the
// frames to the Runner. The game registers its scenes before calling it.
#pragma once

#include <functional>
#include <string>

#include "platform/core/product.h"
#include "platform/core/project_settings.h"

namespace fy {

class Engine;

struct AppDescription {
    std::string firstScene;   // opened when the command line names none
    ProjectSettings project;  // handed to the engine
    // Runs once the modules are installed, before the first scene loads.
    std::function<void(Engine&)> prepare;
    // Its window's title, its command's name and its identifier.
    ProductNames product;
    // The file the game keeps between runs (Application::saveFile): its
    // name in the user's data folder, where a window keeps it unless --yard
    // names another (empty: a window keeps none), and the check of the file
    // --yard names, made before the first frame when it is there: false
    // with the one line that names the fault stops the run with exit 2.
    std::string saveFileName;
    std::function<bool(const std::string& path, std::string& error)> checkSaveFile;
};

struct Options;
struct EngineConfig;

// The engine's settings for a run with these options: the frame time,
// platform, screen, the game's project, and the seed (--seed; 1 headless, so
// that a headless run repeats; the clock in a window).
EngineConfig MakeEngineConfig(const Options& options, const AppDescription& app);

// The kept file of a run with these options (Application::saveFile): the
// one --yard names, else in a window the game's file in the user's data
// folder; none headless, so that no test or tool touches the player's.
std::string SaveFileFor(const Options& options, const AppDescription& app);

// The process's exit code: 0; 2 for a bad command line or script, a kept
// file (--yard) the game cannot read, or an output that cannot be written as far as can be known before the first
// frame; 1 when no window can be opened or an output failed while or after
// running (a full device). Each fault is one line on stderr.
int RunApp(int argc, char** argv, const AppDescription& app);

}  // namespace fy
