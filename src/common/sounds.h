// The game's named sound clips, all synthesised from code (the engine's
// Synth). None is made when the library is built: each is handed out with
// its recipe and made the first time it is needed (played, measured, or
// asked for with Get). The game hands most to the sound subsystem at
// start-up, which makes them in the background of the first frames:
//   "gunshot" "explosion" "stab" "squish" (a prop bursting) "thud" (a heavy
//   impact) "groan" "groan2" "groan3" (a ragdoll's death) "click" (a
//   button) "tune1".."tune3" (the music dropper) "pop" (a puzzle piece
//   cleared) "swap" "hint" "gameover".
// A few belong to moments of play and are made when first played:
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

    // The clip, made now if it was not (the game's one thread only, as every
    // frame's work); null for a name the library does not have.
    AudioClipRef Get(const std::string& name) const;
    // The clip as it is, perhaps not made yet: what a scene hands its
    // behaviours, so that building a scene makes no sound.
    AudioClipRef Later(const std::string& name) const;
    // Every name, sorted.
    std::vector<std::string> Names() const;
    // Every clip, by name, made now.
    std::vector<AudioClipRef> All() const;
    // What start-up hands to the sound subsystem to make in the background
    // (every clip but those of moments of play), the click first.
    std::vector<AudioClipRef> UpFront() const;

private:
    ClipLibrary();
    std::map<std::string, AudioClipRef> clips_;
    std::vector<AudioClipRef> upFront_;
};

}  // namespace fy
