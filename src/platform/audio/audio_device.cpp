#include "platform/audio/audio_device.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/core/log.h"

namespace platform {

namespace {

constexpr int kChannels = 32;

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
    // The hint only matters while the audio part of SDL is not yet running, as here.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, output_ == AudioOutput::Null ? "dummy" : "");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failed_ = true;
        log::Warning(std::string("audio: no sound device (") + SDL_GetError() +
                     "); the game goes on silently");
        return false;
    }
    // No format change allowed: SDL converts, so our samples can be handed over as they are.
    if (Mix_OpenAudioDevice(synth::kSampleRate, AUDIO_S16SYS, synth::kChannels, 1024, nullptr, 0) !=
        0) {
        failed_ = true;
        log::Warning(std::string("audio: no sound device (") + Mix_GetError() +
                     "); the game goes on silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    serials_.assign(kChannels, 0);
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

AudioDevice::Voice AudioDevice::Play(std::shared_ptr<const synth::Pcm> pcm, bool loop,
                                     float volume) {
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
        log::Warning("audio: every channel is busy; a sound is dropped");
        return {};
    }
    Mix_Volume(channel, MixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) != channel) {
        return {};
    }
    const Voice voice{channel, nextSerial_++};
    serials_[static_cast<size_t>(channel)] = voice.serial;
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
