#pragma once

#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/play_record.h"
#include "platform/audio/sound_clip.h"
#include "platform/core/reflection.h"

namespace platform {

// A sound source on a scene object: one clip that plays from its beginning, loops or not, can be
// paused, and any number of one-shots of other clips over it at the source's volume.
// Every play, one-shot, pause, resume and stop goes to the play record (play_record.h).
class AudioSource : public Component {
    PLATFORM_COMPONENT(AudioSource);

    const SoundClip* Clip = nullptr;
    bool Loop = false;
    float Volume = 1;          // 0 to 1; a change reaches what plays within the frame
    bool PlayOnAwake = false;  // plays Clip each time the source becomes active

    // Clip from its beginning; nothing when there is no clip.
    void Play();
    // Holds Clip and the one-shots where they are; UnPause goes on from there.
    void Pause();
    void UnPause();
    void Stop();
    // A clip once, over whatever plays; its own voice, so Play and Pause of Clip leave it alone.
    void PlayOneShot(const SoundClip* clip);
    // Applied at once to what plays (a slider that sets the volume is heard while it moves).
    void SetVolume(float volume);

    // Clip is playing and not paused: looping, or not yet at its end (by unscaled time, which is
    // what the device plays by, so a headless test sees the same answer as a player).
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    bool IsPlaying() { return isPlaying(); }  // the same, for the console and bindings
    // Seconds into Clip.
    double playbackTime() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    ~AudioSource() override;

  private:
    void Record(PlayedSound::Action action, const SoundClip* clip) const;
    double Now() const;

    AudioDevice::Voice voice_;
    std::vector<AudioDevice::Voice> oneShots_;
    const SoundClip* playingClip_ = nullptr;
    bool playingLoop_ = false;
    bool paused_ = false;
    bool waitingForRender_ = false;  // Clip plays as soon as its samples are synthesised
    double startedAt_ = 0;           // unscaled time at which position 0 would have played
    double pausedAt_ = 0;
    float appliedVolume_ = 1;
};

void RegisterAudioComponents(ClassRegistry& registry);

}  // namespace platform
