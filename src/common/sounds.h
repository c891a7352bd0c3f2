// The game's named sound clips, all synthesised from code (the engine's
// Synth) the first time the library is asked for; the game asks at start-up
// and hands them to the sound subsystem to prepare:
//   "gunshot" "explosion" "stab" "squish" (a prop bursting) "thud"
//   "groan" "groan2" "groan3" (a ragdoll's death) "click" (a button)
//   "tune1".."tune3" (the music dropper) "pop" (a puzzle piece cleared)
//   "swap" "hint" "gameover".
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace fy {

class ClipLibrary {
public:
    static const ClipLibrary& Shared();

    // Null for a name the library does not have.
    AudioClipRef Get(const std::string& name) const;
    std::vector<std::string> Names() const;
    // Every clip, by name.
    std::vector<AudioClipRef> All() const;

private:
    ClipLibrary();
    std::map<std::string, AudioClipRef> clips_;
};

}  // namespace fy
