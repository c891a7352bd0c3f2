// Sound output: SDL2_mixer channels fed from clips converted once to the
// device's 16-bit format, or silence; a record of every sound either way.
#include "platform/audio/audio_system.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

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

AudioSystem::AudioSystem(Engine& engine, bool useDevice) : engine_(engine) {
    if (!useDevice) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogLine(LogLevel::Warning) << "No audio device (" << SDL_GetError() << "): sound is off";
        return;
    }
    // Exactly this format: SDL converts if the device wants another, so the
    // buffers below never need to know.
    if (Mix_OpenAudioDevice(deviceRate_, AUDIO_S16SYS, deviceChannels_, 1024, nullptr, 0) != 0) {
        LogLine(LogLevel::Warning) << "No audio device (" << Mix_GetError() << "): sound is off";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannels);
    deviceOpen_ = true;
}

void AudioSystem::Prepare(const std::vector<AudioClipRef>& clips) {
    if (!deviceOpen_) return;
    for (const AudioClipRef& clip : clips)
        if (clip) ChunkFor(clip);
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
