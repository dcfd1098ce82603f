#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/sound_clip.h"
#include "platform/core/event.h"
#include "platform/core/reflection.h"
#include "platform/core/sequence.h"

namespace platform {
class AudioSource;
class MotionPlayer;
class ParticleEffect;
class Text;
}  // namespace platform

// How moments of play (shared/play_events.h) look and sound: each cue answers one moment, when
// its measure is at least AtLeast, with any of a sound, an object shown (and hidden again after
// HideAfter seconds, 0 to keep it), a text written from Format ("{n}" stands for the measure:
// "+{n}"), a motion played and a burst of particles (still sparks that fade, with reduced
// motion). Which moments a
// scene celebrates, and how, is the scene's data; the games only report what happened.
//
// The sound plays on Source, or, without one, goes up the hierarchy as "PlaySFX" to the shell,
// which plays it at the player's effect volume.
class PlayCues : public platform::Component {
    PLATFORM_COMPONENT(PlayCues);

    struct Cue {
        std::string Moment;
        int AtLeast = 0;
        const platform::SoundClip* Sound = nullptr;
        platform::Object* Show = nullptr;
        float HideAfter = 0;
        platform::Text* Text = nullptr;
        std::string Format = "{n}";
        platform::MotionPlayer* Motion = nullptr;
        std::vector<platform::ParticleEffect*> Bursts;
        int BurstCount = 30;
        static void Describe(platform::RecordBuilder<Cue>& r);
    };

    std::vector<Cue> Cues;
    platform::AudioSource* Source = nullptr;

    // Plays the cues of a moment as if the game had reported it (the console, the gallery).
    void Play(std::string moment, int measure);

    void OnEnable() override;
    void OnDisable() override;

  private:
    void MomentReported(std::string_view moment, int measure);
    void Answer(const Cue& cue, int measure);
    platform::Sequence HideLater(platform::Object* shown, float seconds);

    platform::Event<std::string_view, int>::Connection reported_;
};
