// The sound object's one clip.
#include "sandbox/props/aud.h"

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace fy {

// Looks up the audio source beside it and hands it one random clip as a one-shot. The clip list is
// tested before the source, so an object lacking both reports only the missing clips.
void Aud::Start() {
    audioSource = GetComponent<AudioSource>();
    if (sounds.empty()) {
        LogLine(LogLevel::Error) << gameObject().name << ": the sound object has no clips to play";
        return;
    }
    if (!audioSource) {
        LogLine(LogLevel::Error) << gameObject().name << ": the sound object has no audio source";
        return;
    }
    // Needs the non-empty list ensured above, since the pick is used directly as an index.
    const int pick = engine().random().Range(0, static_cast<int>(sounds.size()));
    audioSource->PlayOneShot(sounds[static_cast<size_t>(pick)]);
}

void Aud::Describe(Describer& d) {
    d.Field("audioSource", audioSource);
    // Clips are shown by name; the list itself is the template's.
    std::vector<std::string> names;
    names.reserve(sounds.size());
    // A null clip becomes an empty name, keeping positions in line with the list.
    for (const AudioClipRef& clip : sounds) names.push_back(clip ? clip->name : std::string());
    d.Field("sounds", names);
}

}  // namespace fy
