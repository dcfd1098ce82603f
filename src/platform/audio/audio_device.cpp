#include "platform/audio/audio_device.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/core/log.h"

namespace platform {

namespace {

constexpr int kChannels = AudioDevice::kChannelCount;

// The sound servers first; plain ALSA last, since without a sound card it is the one that fails.
#ifdef __EMSCRIPTEN__
constexpr const char* kSystemDrivers[] = {"emscripten"};  // the page's Web Audio
#else
constexpr const char* kSystemDrivers[] = {"pipewire", "pulseaudio", "alsa"};
#endif

// ALSA's library writes its own complaints to standard error when no card answers (eight lines
// for a machine without sound). SDL loads the library itself; we hand it a handler that keeps
// quiet, since the failure reaches us through SDL as well.
extern "C" void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
    static const bool done = [] {
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        void* library = SDL_LoadObject("libasound.so.2");
        if (library == nullptr) {
            return true;
        }
        auto* set = reinterpret_cast<int (*)(Handler)>(
            SDL_LoadFunction(library, "snd_lib_error_set_handler"));
        if (set != nullptr) {
            set(&QuietAlsa);
        }
        return true;  // the library stays loaded, so the handler stays in place
    }();
    (void)done;
}

// One driver tried: SDL's audio part started with it and the mixer opened on it.
bool OpenWith(const char* driver, std::string& error) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // No format change allowed: SDL converts, so our samples can be handed over as they are.
    if (Mix_OpenAudioDevice(synth::kSampleRate, AUDIO_S16SYS, synth::kChannels, 1024, nullptr, 0) !=
        0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// Frames of the silence a streamed channel plays: one mixer buffer's worth.
constexpr size_t kSilenceFrames = 1024;

// The channel's effect: its silence replaced by the stream's next samples (the mixer's format is
// ours, since it was opened allowing no change).
void FillFromStream(int, void* samples, int bytes, void* stream) {
    auto* out = static_cast<int16_t*>(samples);
    const size_t frames = static_cast<size_t>(bytes) / (sizeof(int16_t) * synth::kChannels);
    const size_t got = static_cast<synth::Stream*>(stream)->Read(out, frames);
    std::fill(out + got * synth::kChannels, out + frames * synth::kChannels, int16_t{0});
}

int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

AudioDevice& AudioDevice::Get() {
    static AudioDevice device;
    return device;
}

AudioDevice::~AudioDevice() {
    Close();
}

void AudioDevice::Choose(AudioOutput output) {
    if (output == output_) {
        return;
    }
    Close();
    output_ = output;
    failed_ = false;
}

bool AudioDevice::Open() {
    if (open_ || failed_) {
        return open_;
    }
    // The hint only matters while the audio part of SDL is not yet running, as here. A player's
    // own SDL_AUDIODRIVER wins over our order.
    std::string error;
    bool opened = false;
    if (output_ == AudioOutput::Null) {
        opened = OpenWith("dummy", error);
    } else if (const char* chosen = std::getenv("SDL_AUDIODRIVER"); chosen && *chosen) {
        opened = OpenWith(chosen, error);
    } else {
        SilenceAlsa();
        for (const char* driver : kSystemDrivers) {
            if ((opened = OpenWith(driver, error))) {
                break;
            }
        }
    }
    if (!opened) {
        failed_ = true;
        log::Warning("audio: no sound device (" + error + "); the game goes on silently");
        return false;
    }
    Mix_AllocateChannels(kChannels);
    constexpr Uint32 kSilenceBytes = kSilenceFrames * sizeof(int16_t) * synth::kChannels;
    auto* silent = static_cast<Uint8*>(SDL_calloc(1, kSilenceBytes));
    silence_ = silent != nullptr ? Mix_QuickLoad_RAW(silent, kSilenceBytes) : nullptr;
    if (silence_ == nullptr) {
        SDL_free(silent);  // streamed music stays silent; everything else plays
    }
    streams_.resize(kChannels);
    serials_.assign(kChannels, 0);
    priorities_.assign(kChannels, 0);
    open_ = true;
    return true;
}

void AudioDevice::Close() {
    if (!open_) {
        return;
    }
    Mix_HaltChannel(-1);
    for (auto& [key, chunk] : chunks_) {
        Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk.chunk));
    }
    chunks_.clear();
    if (silence_ != nullptr) {
        auto* silence = static_cast<Mix_Chunk*>(silence_);
        SDL_free(silence->abuf);  // a quick-loaded chunk does not own its samples
        Mix_FreeChunk(silence);
        silence_ = nullptr;
    }
    streams_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

AudioDevice::Voice AudioDevice::Play(std::shared_ptr<const synth::Pcm> pcm, bool loop, float volume,
                                     int priority) {
    if (pcm == nullptr || pcm->samples.empty() || !Open()) {
        return {};
    }
    auto it = chunks_.find(pcm.get());
    if (it == chunks_.end()) {
        auto* data = reinterpret_cast<Uint8*>(const_cast<int16_t*>(pcm->samples.data()));
        Mix_Chunk* chunk =
            Mix_QuickLoad_RAW(data, static_cast<Uint32>(pcm->samples.size() * sizeof(int16_t)));
        if (chunk == nullptr) {
            return {};
        }
        it = chunks_.emplace(pcm.get(), Chunk{pcm, chunk}).first;
    }
    auto* chunk = static_cast<Mix_Chunk*>(it->second.chunk);
    const int channel = ChannelFor(priority);
    if (channel < 0) {
        return {};
    }
    Mix_Volume(channel, MixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) != channel) {
        return {};
    }
    return Started(channel, priority);
}

AudioDevice::Voice AudioDevice::PlayStream(std::unique_ptr<synth::Stream> stream, float volume,
                                           int priority) {
    if (stream == nullptr || silence_ == nullptr || !Open()) {
        return {};
    }
    const int channel = ChannelFor(priority);
    if (channel < 0) {
        return {};
    }
    // The channel is silent, so the mixer is done with its last stream; its effect is gone too.
    auto& slot = streams_[static_cast<size_t>(channel)];
    slot = std::move(stream);
    const size_t frames = slot->frames();
    // A piece that does not repeat ends with the silence's last round after its own end.
    const int loops = slot->repeats() ? -1 : static_cast<int>((frames - 1) / kSilenceFrames);
    if (Mix_RegisterEffect(channel, &FillFromStream, nullptr, slot.get()) == 0) {
        return {};
    }
    Mix_Volume(channel, MixVolume(volume));
    if (Mix_PlayChannel(channel, static_cast<Mix_Chunk*>(silence_), loops) != channel) {
        Mix_UnregisterAllEffects(channel);
        return {};
    }
    return Started(channel, priority);
}

int AudioDevice::ChannelFor(int priority) {
    // The channel is picked here rather than by the mixer so that its volume is set before the
    // first buffer is mixed; only this class starts channels, so a free one stays free.
    int channel = 0;
    while (channel < kChannels && Mix_Playing(channel) != 0) {
        ++channel;
    }
    if (channel == kChannels) {
        // The least important sound gives way, the oldest first among equals.
        int victim = -1;
        for (int c = 0; c < kChannels; ++c) {
            const auto at = static_cast<size_t>(c);
            if (priorities_[at] <= priority &&
                (victim < 0 || priorities_[at] < priorities_[static_cast<size_t>(victim)] ||
                 (priorities_[at] == priorities_[static_cast<size_t>(victim)] &&
                  serials_[at] < serials_[static_cast<size_t>(victim)]))) {
                victim = c;
            }
        }
        if (victim < 0) {
            log::Warning("audio: every channel is busy with more important sounds; one is dropped");
            return -1;
        }
        Mix_HaltChannel(victim);
        channel = victim;
    }
    // Taking the mixer's lock once more: a stream that ended this very moment is no longer read.
    Mix_HaltChannel(channel);
    return channel;
}

AudioDevice::Voice AudioDevice::Started(int channel, int priority) {
    const Voice voice{channel, nextSerial_++};
    serials_[static_cast<size_t>(channel)] = voice.serial;
    priorities_[static_cast<size_t>(channel)] = priority;
    return voice;
}

bool AudioDevice::Owns(Voice voice) const {
    return open_ && voice && static_cast<size_t>(voice.channel) < serials_.size() &&
           serials_[static_cast<size_t>(voice.channel)] == voice.serial;
}

void AudioDevice::Stop(Voice voice) {
    if (Owns(voice)) {
        Mix_HaltChannel(voice.channel);
    }
}

void AudioDevice::Pause(Voice voice) {
    if (Owns(voice)) {
        Mix_Pause(voice.channel);
    }
}

void AudioDevice::Resume(Voice voice) {
    if (Owns(voice)) {
        Mix_Resume(voice.channel);
    }
}

void AudioDevice::HoldAll() {
    if (!open_) {
        return;
    }
    for (int channel = 0; channel < kChannels; ++channel) {
        if (Mix_Playing(channel) != 0 && Mix_Paused(channel) == 0) {
            Mix_Pause(channel);
            held_.push_back(channel);
        }
    }
}

void AudioDevice::ReleaseHeld() {
    if (open_) {
        for (int channel : held_) {
            Mix_Resume(channel);
        }
    }
    held_.clear();
}

void AudioDevice::SetVolume(Voice voice, float volume) {
    if (Owns(voice)) {
        Mix_Volume(voice.channel, MixVolume(volume));
    }
}

bool AudioDevice::Sounding(Voice voice) const {
    return Owns(voice) && Mix_Playing(voice.channel) != 0;
}

}  // namespace platform
