// The game's named sound clips, all synthesised from code (the engine's
// Synth). Most are made the first time the library is asked for; the game
// asks at start-up and hands those to the sound subsystem to prepare:
//   "gunshot" "explosion" "stab" "squish" (a prop bursting) "thud" (a heavy
//   impact) "groan" "groan2" "groan3" (a ragdoll's death) "click" (a
//   button) "tune1".."tune3" (the music dropper) "pop" (a puzzle piece
//   cleared) "swap" "hint" "gameover".
// A few belong to moments of play and are made when first asked for by
// name, so that start-up does not wait for them:
//   "knock" (a light impact) "grab" "release" (the sandbox's hand)
//   "spawn" (a thing appearing from the spawn menu).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace fy {

class ClipLibrary {
public:
    static const ClipLibrary& Shared();

    // Null for a name the library does not have. A clip made on first ask
    // is made now (the game's one thread only, as every frame's work).
    AudioClipRef Get(const std::string& name) const;
    // Every name, sorted.
    std::vector<std::string> Names() const;
    // Every clip, by name (those made on first ask made now).
    std::vector<AudioClipRef> All() const;
    // The clips made with the library: what start-up prepares.
    std::vector<AudioClipRef> UpFront() const;

private:
    ClipLibrary();
    mutable std::map<std::string, AudioClipRef> clips_;
};

}  // namespace fy
