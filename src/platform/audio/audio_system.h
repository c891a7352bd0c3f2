// The sound subsystem. In a window it mixes one-shot clips on the audio
// device through SDL2_mixer; headless (or with no device) it is silent. Both
// record what was played, so tests and tools can read it.
#pragma once

#include <cstdint>
#include <deque>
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

    // Plays a clip, making it first if it was left for later.
    void Play(const AudioClipRef& clip, float volume);
    // Makes clips left for later (and converts them for the device) in the
    // background of the frames, so that no sound's first play costs a frame
    // and start-up waits for none (a game hands over its clips at start-up):
    // nothing in the first frame, then in each frame's end clips in turn
    // until that frame has made `kSamplesPerFrame` samples (at least one
    // clip). A clip played before its turn is made as it is played.
    void Prepare(const std::vector<AudioClipRef>& clips);
    static constexpr size_t kSamplesPerFrame = 11025;  // a quarter second at 44.1 kHz
    // Clips handed over that are not made yet.
    size_t ClipsWaiting() const;

    void LateUpdate() override;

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
    std::deque<AudioClipRef> toPrepare_;  // handed over, in turn
    uint64_t frames_ = 0;                 // frames ended
};

AudioSystem& InstallAudio(Engine& engine, bool useDevice);

}  // namespace fy
