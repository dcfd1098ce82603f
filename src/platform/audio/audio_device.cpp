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
            return {};
        }
        Mix_HaltChannel(victim);
        channel = victim;
    }
    Mix_Volume(channel, MixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) != channel) {
        return {};
    }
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
