// The game's scenes and engine modules, in one place: main, tests and
// benchmarks call these.
#pragma once

#include <memory>

namespace fy {

class Engine;
class WindowBackend;
struct Options;

void RegisterAllScenes();

// Scenes of the engine's own tests and tools (no game behaviour).
void RegisterTestScenes();

// The main menu, "MainMenu".
void RegisterMainMenuScene();

// A showcase of the interface, animation, particles and joystick, "Demo".
void RegisterDemoScene();

// The sandbox, "SampleScene".
void RegisterSampleScene();

// The match-three puzzle, "Match3".
void RegisterMatch3Scene();

// The sandbox's ragdoll and props on their own, "RagdollYard".
void RegisterRagdollYardScene();

// Adds physics, drawing, interface, sound and the other engine modules. With
// a window (not headless) it returns the window backend, or null with an
// error line when no window can be opened.
std::unique_ptr<WindowBackend> InstallModules(Engine& engine, const Options& options);

}  // namespace fy
