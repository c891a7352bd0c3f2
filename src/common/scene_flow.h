// The scene flow that every scene controller shares: the scene-entry steps
// (keep the screen awake, find the transition on "Res", open it) and the
// scene-leaving sequence Starto (close the transition, wait a second, load
// the next scene). The main menu, the sandbox and the puzzle all use these.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace fy {

class Animator;

// Name of the object that carries the transition animation in every scene.
inline constexpr const char* kTransitionObject = "Res";
inline constexpr const char* kOpenState = "Open";
inline constexpr const char* kCloseTrigger = "Start";
inline constexpr float kLeaveDelay = 1.0f;  // seconds of game time

// Entry steps 1 and 2: the screen never sleeps, and `anim` takes the
// animator of "Res" (empty when "Res" has none). False when the scene holds
// no "Res": the caller's start-up ends there.
bool BeginSceneEntry(Component& owner, Ref<Animator>& anim);

// Entry step 3: plays "Open". False, doing nothing, when `anim` is empty.
bool OpenTransition(const Ref<Animator>& anim);

// Sets "Start" on the owner's animator, waits one second and loads
// `sceneName`. With no animator it ends at its first step and the scene is
// never loaded. `anim` is the owner's own field: the sequence belongs to the
// owner's object and ends with it, so the reference never outlives it.
// Start it on the owner: owner.StartCoroutine(Starto(owner, Anim, "MainMenu")).
Sequence Starto(Component& owner, Ref<Animator>& anim, std::string sceneName);

}  // namespace fy
