// MainUi: scene entry and the menu's actions.
#include "shell/main_ui.h"

#include "common/scene_flow.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "shell/links.h"

namespace fy {

// Shares one Anim across the menu: Start opens the transition only when BeginSceneEntry returns
// true, and the two scene changes pass the same Anim to Starto. The other actions go straight to
// the application.
void MainUi::Start() {
    if (!BeginSceneEntry(*this, Anim)) return;
    OpenTransition(Anim);
}

void MainUi::Play() {
    // Real time, so a paused game clock can't hold up the scene change.
    StartCoroutine(Starto(*this, Anim, "SampleScene"), Clock::Real);
}
void MainUi::Puzzle() {
    StartCoroutine(Starto(*this, Anim, "Match3"), Clock::Real);
}
void MainUi::Exit() {
    engine().app().Quit();
}
void MainUi::Chat() {
    engine().app().OpenURL(ChatUrl());
}
void MainUi::Video() {
    engine().app().OpenURL(VideoUrl());
}
void MainUi::Rate() {
    engine().app().OpenURL(StoreUri(engine().app()));
}

void MainUi::Describe(Describer& d) {
    d.Field("Anim", Anim);
    // Buttons bind by these strings, so renaming one breaks its button.
    d.Action("Play", this, &MainUi::Play);
    d.Action("Puzzle", this, &MainUi::Puzzle);
    d.Action("Exit", this, &MainUi::Exit);
    d.Action("Chat", this, &MainUi::Chat);
    d.Action("Video", this, &MainUi::Video);
    d.Action("Rate", this, &MainUi::Rate);
}

}  // namespace fy
