/*
 * Keeps two accounts of an object's sound: device voices, which are what is heard, and a clip with
 * start and pause times on the unscaled clock, which answers whether and where it plays even when
 * no device is open. Play resets both and starts the clip, or leaves a long piece that is not
 * ready to Update, which starts it in a later frame. Update also carries over changes to the
 * volume field and forgets a clip that has reached its end. One-shots have voices only, so the
 * clock knows nothing of them.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace platform {

namespace {

// Starts a clip that is ready: a long piece as a stream, anything else from its samples.
AudioDevice::Voice Sound(const SoundClip& clip, bool loop, float volume) {
    // Both branches synthesise on the calling thread when the cache has nothing yet, or wait for
    // the thread that is already at it.
    AudioDevice& device = AudioDevice::Get();
    if (clip.streamed()) {
        return device.PlayStream(clip.NewStream(loop), volume, clip.priority(loop));
    }
    return device.Play(clip.pcm(), loop, volume, clip.priority(loop));
}

}  // namespace

void AudioSource::Describe(ClassBuilder<AudioSource>& c) {
    c.Field("Clip", &AudioSource::Clip);
    c.Field("Loop", &AudioSource::Loop);
    c.Field("Volume", &AudioSource::Volume);
    c.Field("PlayOnAwake", &AudioSource::PlayOnAwake);
    c.Operation("Play", &AudioSource::Play);
    c.Operation("Pause", &AudioSource::Pause);
    c.Operation("UnPause", &AudioSource::UnPause);
    c.Operation("Stop", &AudioSource::Stop);
    c.Operation("PlayOneShot", &AudioSource::PlayOneShot);
    c.Operation("SetVolume", &AudioSource::SetVolume);
    c.Operation("IsPlaying", &AudioSource::IsPlaying);
}

AudioSource::~AudioSource() {
    AudioDevice& device = AudioDevice::Get();
    // The device compares serials, so a voice whose channel has passed to a later sound stops
    // nothing here.
    device.Stop(voice_);
    for (AudioDevice::Voice v : oneShots_) {
        device.Stop(v);
    }
}

double AudioSource::Now() const {
    return runtime().time().unscaledTime;
}

void AudioSource::Record(PlayedSound::Action action, const SoundClip* clip) const {
    PlayedSound sound;
    sound.action = action;
    sound.source = object().Path();
    // The clip is null when a stop ended one-shots only; the record then has an empty name.
    sound.clip = clip != nullptr ? clip->name() : "";
    sound.volume = std::clamp(Volume, 0.0f, 1.0f);
    sound.loop = action == PlayedSound::Action::Play && Loop;
    sound.frame = runtime().time().frameCount;
    sound.time = runtime().time().time;
    RecordSound(std::move(sound));
}

void AudioSource::Play() {
    AudioDevice& device = AudioDevice::Get();
    // Must come before voice_ is overwritten: without the handle a looping sound could no longer
    // be stopped.
    device.Stop(voice_);
    voice_ = {};
    paused_ = false;
    waitingForRender_ = false;
    playingClip_ = Clip;
    if (Clip == nullptr) {
        return;
    }
    // Loop is copied, so changing the field later affects the next Play, not this one.
    playingLoop_ = Loop;
    // The clock starts now even if the piece still has to be synthesised, so isPlaying() is true
    // from this frame on.
    startedAt_ = Now();
    appliedVolume_ = std::clamp(Volume, 0.0f, 1.0f);
    waitingForRender_ = false;
    // A short clip is synthesised right here if need be; only a long one is put off.
    if (Clip->ready() || Clip->length() < SoundClip::kLongSeconds) {
        voice_ = Sound(*Clip, Loop, appliedVolume_);
    } else {
        // Music not yet synthesised: the frame goes on and the piece starts once it is ready,
        // a fraction of a second late (docs/audio.md has the times).
        Clip->RenderInBackground();
        waitingForRender_ = true;
    }
    Record(PlayedSound::Action::Play, Clip);
}

void AudioSource::Pause() {
    // Goes by the clip alone: with nothing but one-shots sounding, this returns and they play on.
    if (paused_ || !isPlaying()) {
        return;
    }
    paused_ = true;
    pausedAt_ = Now();
    AudioDevice& device = AudioDevice::Get();
    device.Pause(voice_);
    for (AudioDevice::Voice v : oneShots_) {
        device.Pause(v);
    }
    Record(PlayedSound::Action::Pause, playingClip_);
}

void AudioSource::UnPause() {
    if (!paused_) {
        return;
    }
    paused_ = false;
    // Moves the start by the length of the pause, so the position is unchanged: started at 2,
    // paused at 10 and resumed at 14, the start becomes 6 and the position is still 8.
    startedAt_ += Now() - pausedAt_;
    AudioDevice& device = AudioDevice::Get();
    device.Resume(voice_);
    for (AudioDevice::Voice v : oneShots_) {
        device.Resume(v);
    }
    Record(PlayedSound::Action::Resume, playingClip_);
}

void AudioSource::Stop() {
    AudioDevice& device = AudioDevice::Get();
    // Asked before the state is cleared, so stopping a source that is already quiet, as OnDisable
    // often does, adds no record.
    const bool wasSounding =
        isPlaying() || paused_ ||
        std::any_of(oneShots_.begin(), oneShots_.end(), [&](auto v) { return device.Sounding(v); });
    device.Stop(voice_);
    for (AudioDevice::Voice v : oneShots_) {
        device.Stop(v);
    }
    oneShots_.clear();
    voice_ = {};
    waitingForRender_ = false;
    const SoundClip* was = playingClip_;
    playingClip_ = nullptr;
    paused_ = false;
    if (wasSounding) {
        Record(PlayedSound::Action::Stop, was);
    }
}

void AudioSource::PlayOneShot(const SoundClip* clip) {
    if (clip == nullptr) {
        log::Warning("audio: " + object().Path() + " was asked to play no clip once");
        return;
    }
    AudioDevice& device = AudioDevice::Get();
    // Drops the voices that have ended, so the list does not grow with every one-shot.
    std::erase_if(oneShots_, [&](AudioDevice::Voice v) { return !device.Sounding(v); });
    if (AudioDevice::Voice v = Sound(*clip, false, std::clamp(Volume, 0.0f, 1.0f))) {
        oneShots_.push_back(v);
    }
    Record(PlayedSound::Action::OneShot, clip);
}

void AudioSource::SetVolume(float volume) {
    Volume = volume;
    // Volume keeps the raw value and this the clamped one. Update clamps before it compares, so a
    // field of 1.5 is applied once as 1 and not again each frame.
    appliedVolume_ = std::clamp(volume, 0.0f, 1.0f);
    AudioDevice& device = AudioDevice::Get();
    device.SetVolume(voice_, appliedVolume_);
    for (AudioDevice::Voice v : oneShots_) {
        device.SetVolume(v, appliedVolume_);
    }
}

bool AudioSource::isPlaying() const {
    if (playingClip_ == nullptr || paused_) {
        return false;
    }
    // A clip of 2 seconds started at 10 plays until just before 12.
    return playingLoop_ || Now() - startedAt_ < playingClip_->length();
}

double AudioSource::playbackTime() const {
    if (playingClip_ == nullptr) {
        return 0;
    }
    const double elapsed = (paused_ ? pausedAt_ : Now()) - startedAt_;
    const double length = playingClip_->length();
    // Seven seconds into a loop of 3 gives 1. A length of 0 must not reach fmod, which would
    // return NaN.
    if (playingLoop_ && length > 0) {
        return std::fmod(elapsed, length);
    }
    return std::min(elapsed, length);
}

void AudioSource::OnEnable() {
    if (PlayOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Update() {
    // A volume written straight into the field (a scene binding, the console) is heard too.
    if (std::clamp(Volume, 0.0f, 1.0f) != appliedVolume_) {
        SetVolume(Volume);
    }
    if (waitingForRender_ && playingClip_ != nullptr) {
        if (playingClip_->ready()) {
            waitingForRender_ = false;
            voice_ = Sound(*playingClip_, playingLoop_, appliedVolume_);
            // The piece became ready during a pause: it is started and held at once, so that
            // UnPause has a voice to resume.
            if (paused_) {
                AudioDevice::Get().Pause(voice_);
            }
        }
    }
    // Reaching the end is not recorded as a stop.
    if (playingClip_ != nullptr && !playingLoop_ && !paused_ && !isPlaying()) {
        playingClip_ = nullptr;  // played to its end
        voice_ = {};
        waitingForRender_ = false;
    }
}

void RegisterAudioComponents(ClassRegistry& registry) {
    registry.Add<AudioSource>();
    registry.AddAssetKind(&RegisterSoundKind);
}

}  // namespace platform
