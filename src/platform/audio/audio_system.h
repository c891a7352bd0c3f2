// The sound subsystem. In a window it mixes one-shot clips on the audio
// device through SDL2_mixer; headless (or with no device) it is silent. Both
// record what was played, so tests and tools can read it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"

namespace fy {

struct PlayedSound {
    std::string clip;  // the clip's name
    float time = 0;    // game time it started, seconds
    float volume = 0;  // 0..1 as mixed
};

class AudioSystem : public Subsystem {
public:
    // With `useDevice` it tries to open the audio device, with the sound
    // libraries' own chatter kept off stderr; failing that is one warning
    // line in the log, the reason in deviceError() and silence.
    AudioSystem(Engine& engine, bool useDevice);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    void Play(const AudioClipRef& clip, float volume);
    // Converts clips for the device now, so that no sound's first play costs
    // a frame (a game hands over its clips at start-up). Silent: nothing.
    void Prepare(const std::vector<AudioClipRef>& clips);

    const std::vector<PlayedSound>& Played() const { return played_; }
    void ClearPlayed() { played_.clear(); }
    bool deviceOpen() const { return deviceOpen_; }
    // Why the device asked for did not open (the sound system's own reason),
    // or empty.
    const std::string& deviceError() const { return deviceError_; }

private:
    struct Converted;
    void* ChunkFor(const AudioClipRef& clip);

    Engine& engine_;
    bool deviceOpen_ = false;
    std::string deviceError_;
    int deviceRate_ = 44100;
    int deviceChannels_ = 2;
    std::vector<PlayedSound> played_;
    std::map<const AudioClip*, std::unique_ptr<Converted>> chunks_;
};

AudioSystem& InstallAudio(Engine& engine, bool useDevice);

}  // namespace fy
