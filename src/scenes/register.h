// The game's scenes by name, registered in one place: main, tests and
// benchmarks call these.
#pragma once

namespace fy {

// Every scene of the game.
void RegisterAllScenes();

// The main menu, "MainMenu": the scene the game opens on.
void RegisterMainMenuScene();
inline constexpr const char* kFirstScene = "MainMenu";

// A showcase of the interface, animation, particles and joystick, "Demo".
void RegisterDemoScene();

// The sandbox, "SampleScene".
void RegisterSampleScene();

// The match-three puzzle, "Match3".
void RegisterMatch3Scene();

// The sandbox's ragdoll and props on their own, "RagdollYard".
void RegisterRagdollYardScene();

}  // namespace fy
