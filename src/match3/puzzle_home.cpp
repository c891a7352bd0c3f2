// Opening the puzzle scene and leaving it for the main menu.
#include "match3/puzzle_home.h"

#include "common/scene_flow.h"
#include "platform/anim/animator.h"

namespace fy {

void PuzzleHome::Start() {
    if (BeginSceneEntry(*this, Anim)) OpenTransition(Anim);
}

void PuzzleHome::Home() { StartCoroutine(Starto(*this, Anim, "MainMenu"), Clock::Real); }

void PuzzleHome::Describe(Describer& d) {
    d.Field("Anim", Anim);
    d.Action("Home", this, &PuzzleHome::Home);
}

}  // namespace fy
