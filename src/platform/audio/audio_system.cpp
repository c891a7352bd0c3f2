// Sound output: SDL2_mixer channels fed from clips converted once to the
// device's 16-bit format, or silence; a record of every sound either way.
#include "platform/audio/audio_system.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace fy {

namespace {
constexpr size_t kPlayedKept = 4096;  // older records are dropped in blocks
constexpr int kChannels = 32;         // sounds that may overlap
}  // namespace

// A clip in the device's format. The mixer plays straight from `pcm`, so it
// lives as long as the chunk.
struct AudioSystem::Converted {
    AudioClipRef clip;
    std::vector<Sint16> pcm;
    Mix_Chunk* chunk = nullptr;
    ~Converted() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

namespace {

void DropSdlLog(void*, int, SDL_LogPriority, const char*) {}

// While the device opens, the sound libraries under SDL (ALSA, JACK, the
// sound servers' clients) may each print their own attempts and failures
// straight to the process's stderr, a screenful on a machine with no sound
// card. Those lines say nothing the one reason kept from SDL does not, so
// stderr and SDL's log point nowhere for that moment and are put back after.
class QuietOpen {
public:
    QuietOpen() {
        SDL_LogGetOutputFunction(&logFn_, &logData_);
        SDL_LogSetOutputFunction(DropSdlLog, nullptr);
#ifndef __EMSCRIPTEN__
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && sink >= 0) ::dup2(sink, STDERR_FILENO);
        if (sink >= 0) ::close(sink);
#endif
    }
    ~QuietOpen() {
#ifndef __EMSCRIPTEN__
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
#endif
        SDL_LogSetOutputFunction(logFn_, logData_);
    }
    QuietOpen(const QuietOpen&) = delete;
    QuietOpen& operator=(const QuietOpen&) = delete;

private:
    SDL_LogOutputFunction logFn_ = nullptr;
    void* logData_ = nullptr;
    int saved_ = -1;
};

}  // namespace

AudioSystem::AudioSystem(Engine& engine, bool useDevice) : engine_(engine) {
    if (!useDevice) return;
    {
        QuietOpen quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            deviceError_ = SDL_GetError();
        } else if (Mix_OpenAudioDevice(deviceRate_, AUDIO_S16SYS, deviceChannels_, 1024, nullptr,
                                       0) != 0) {
            // Exactly this format: SDL converts if the device wants another,
            // so the buffers below never need to know.
            deviceError_ = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        } else {
            deviceOpen_ = true;
        }
    }
    if (!deviceOpen_) {
        if (deviceError_.empty()) deviceError_ = "no reason given";
        LogLine(LogLevel::Warning) << "No audio device (" << deviceError_ << "): sound is off";
        return;
    }
    Mix_AllocateChannels(kChannels);
}

void AudioSystem::Prepare(const std::vector<AudioClipRef>& clips) {
    for (const AudioClipRef& clip : clips)
        if (clip) toPrepare_.push_back(clip);
}

size_t AudioSystem::ClipsWaiting() const {
    size_t n = 0;
    for (const AudioClipRef& clip : toPrepare_) n += !clip->Made();
    return n;
}

void AudioSystem::LateUpdate() {
    // The first frame is shown before any clip is made.
    if (frames_++ == 0) return;
    size_t made = 0;
    while (!toPrepare_.empty() && made < kSamplesPerFrame) {
        AudioClipRef clip = std::move(toPrepare_.front());
        toPrepare_.pop_front();
        if (clip->Made() && (!deviceOpen_ || chunks_.count(clip.get()))) continue;
        clip->Make();
        made += std::max<size_t>(clip->samples.size(), 1);
        if (deviceOpen_) ChunkFor(clip);
    }
}

AudioSystem::~AudioSystem() {
    if (!deviceOpen_) return;
    Mix_HaltChannel(-1);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void* AudioSystem::ChunkFor(const AudioClipRef& clip) {
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end()) return it->second->chunk;
    clip->Make();
    auto c = std::make_unique<Converted>();
    c->clip = clip;
    // Linear resampling to the device rate; mono copied to every channel.
    double step = static_cast<double>(clip->sampleRate) / deviceRate_;
    size_t frames =
        static_cast<size_t>(std::ceil(static_cast<double>(clip->samples.size()) / step));
    c->pcm.reserve(frames * static_cast<size_t>(deviceChannels_));
    for (size_t f = 0; f < frames; ++f) {
        double at = static_cast<double>(f) * step;
        size_t i = static_cast<size_t>(at);
        float a = i < clip->samples.size() ? clip->samples[i] : 0.f;
        float b = i + 1 < clip->samples.size() ? clip->samples[i + 1] : a;
        float v = a + (b - a) * static_cast<float>(at - static_cast<double>(i));
        auto s = static_cast<Sint16>(std::lround(mathf::Clamp(v, -1.f, 1.f) * 32767.f));
        for (int ch = 0; ch < deviceChannels_; ++ch) c->pcm.push_back(s);
    }
    if (!c->pcm.empty())
        c->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c->pcm.data()),
                                     static_cast<Uint32>(c->pcm.size() * sizeof(Sint16)));
    void* chunk = c->chunk;
    chunks_[clip.get()] = std::move(c);
    return chunk;
}

void AudioSystem::Play(const AudioClipRef& clip, float volume) {
    if (!clip) return;
    clip->Make();
    volume = mathf::Clamp01(volume);
    if (played_.size() >= kPlayedKept)
        played_.erase(played_.begin(), played_.begin() + kPlayedKept / 4);
    played_.push_back({clip->name, engine_.time(), volume});
    if (!deviceOpen_ || volume <= 0) return;
    auto* chunk = static_cast<Mix_Chunk*>(ChunkFor(clip));
    if (!chunk) return;
    // All channels busy: the sound is dropped rather than cutting another.
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel >= 0) Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

AudioSystem& InstallAudio(Engine& engine, bool useDevice) {
    auto a = std::make_unique<AudioSystem>(engine, useDevice);
    AudioSystem& ref = *a;
    engine.AddSubsystem(std::move(a));
    return ref;
}

}  // namespace fy
