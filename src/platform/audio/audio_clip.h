// Sound clips: mono samples in -1..1 at a sample rate, shared read-only
// between everyone who plays them. A clip may be handed out before its
// samples exist (a game that synthesises its sounds need not make them all
// before its first frame): it carries the recipe that makes them, and they
// are made the first time anything needs them, on the frames' one thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fy {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;      // samples per second
    std::vector<float> samples;  // mono, -1..1; empty until made (Make)
    float Duration() const;      // seconds (made first)
    float Peak() const;          // largest |sample| (made first)
    float Rms() const;           // root mean square over the whole clip (made first)

    // Gives the clip the recipe of its samples, to run when first needed.
    void MakeLater(std::function<void(AudioClip&)> recipe) { recipe_ = std::move(recipe); }
    // Whether its samples exist (true for a clip built with them).
    bool Made() const { return !recipe_; }
    // Runs its recipe now if it has not run. A shared clip is const to
    // everyone who plays it; making it is the one change it ever sees.
    void Make() const;

private:
    mutable std::function<void(AudioClip&)> recipe_;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace fy
