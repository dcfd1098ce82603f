#pragma once

// The one sound output of the process, mixed by SDL_mixer. Opened on the first play: the null
// device (SDL's dummy driver: mixing runs, nothing is heard) unless the windowed game asked for
// the system's device. When no device opens, the game goes on silently after one log line.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/audio/synth.h"

namespace platform {

enum class AudioOutput { Null, System };

class AudioDevice {
  public:
    // A sound playing on one mixer channel. The serial tells it apart from a later sound that
    // reuses the channel once this one has ended.
    struct Voice {
        int channel = -1;
        uint64_t serial = 0;
        explicit operator bool() const { return channel >= 0; }
    };

    static AudioDevice& Get();

    // The device the next open uses; an open device of the other kind is closed.
    void Choose(AudioOutput output);
    AudioOutput output() const { return output_; }
    // Opens the chosen device if it is not open and has not failed; whether one is open.
    bool Open();
    bool isOpen() const { return open_; }
    // Stops every sound, frees the mixer and the device; the next play opens again.
    void Close();

    // Starts samples on a free channel at a volume from 0 to 1. When every channel is busy, the
    // sound takes the channel of the least important sound (the oldest of those) if that one
    // matters no more than it (priority 0 to 10, synth::Recipe); else, or on a silent device,
    // the voice is empty.
    Voice Play(std::shared_ptr<const synth::Pcm> pcm, bool loop, float volume, int priority = 5);
    static constexpr int kChannelCount = 32;
    // The same for a piece made as it plays (long music): the channel plays silence, which the
    // stream overwrites block by block on the mixer's thread; it repeats if the stream does.
    Voice PlayStream(std::unique_ptr<synth::Stream> stream, float volume, int priority);
    void Stop(Voice voice);
    void Pause(Voice voice);
    void Resume(Voice voice);
    void SetVolume(Voice voice, float volume);
    // Whether the voice still sounds, as the mixer tells (false on a silent device).
    bool Sounding(Voice voice) const;
    // Holds every sounding channel while the game is in the background, and lets exactly those
    // go on when it returns: a source the game itself paused stays paused.
    void HoldAll();
    void ReleaseHeld();

    ~AudioDevice();

  private:
    AudioDevice() = default;
    bool Owns(Voice voice) const;
    // A channel for a new sound of this priority (a free one, else one that gives way), or -1.
    int ChannelFor(int priority);
    Voice Started(int channel, int priority);

    AudioOutput output_ = AudioOutput::Null;
    bool open_ = false;
    bool failed_ = false;
    std::vector<int> held_;
    // Chunks point into the samples, which live here as long as a chunk can still play them.
    struct Chunk {
        std::shared_ptr<const synth::Pcm> pcm;
        void* chunk = nullptr;  // Mix_Chunk
    };
    std::map<const synth::Pcm*, Chunk> chunks_;
    void* silence_ = nullptr;                              // Mix_Chunk that streams write over
    std::vector<std::unique_ptr<synth::Stream>> streams_;  // by channel, the last stream it played
    std::vector<uint64_t> serials_;
    std::vector<int> priorities_;
    uint64_t nextSerial_ = 1;
};

}  // namespace platform
