/*
 * Answers reported moments of play with the sounds, texts, objects, motions and bursts that the
 * scene's cues ask for. While enabled, the component listens to the PlayEvents hub; MomentReported
 * picks the matching cues and Answer carries them out. Play enters at the same point, so a moment
 * played by hand passes the same filters.
 */
#include "shared/play_cues.h"

#include "platform/anim/motion_player.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/ui/particle_effect.h"
#include "platform/ui/text.h"
#include "shared/play_events.h"
#include "shared/play_sound.h"

void PlayCues::Cue::Describe(platform::RecordBuilder<Cue>& r) {
    r.Field("Moment", &Cue::Moment);
    r.Field("AtLeast", &Cue::AtLeast);
    r.Field("Sound", &Cue::Sound);
    r.Field("Show", &Cue::Show);
    r.Field("HideAfter", &Cue::HideAfter);
    r.Field("Text", &Cue::Text);
    r.Field("Format", &Cue::Format);
    r.Field("Motion", &Cue::Motion);
    r.Field("Bursts", &Cue::Bursts);
    r.Field("BurstCount", &Cue::BurstCount);
}

void PlayCues::Describe(platform::ClassBuilder<PlayCues>& c) {
    c.Field("Cues", &PlayCues::Cues);
    c.Field("Source", &PlayCues::Source);
    c.Operation("Play", &PlayCues::Play);
}

void PlayCues::OnEnable() {
    reported_ =
        runtime().Service<PlayEvents>().reported().Subscribe<&PlayCues::MomentReported>(this);
}

void PlayCues::OnDisable() {
    // Replacing the scoped connection with an empty one ends the subscription.
    reported_ = {};
}

void PlayCues::Play(std::string moment, int measure) {
    MomentReported(moment, measure);
}

void PlayCues::MomentReported(std::string_view moment, int measure) {
    // Play gets here without the subscription, so a disabled component has to be turned away here
    // too.
    if (!isActiveAndEnabled()) {
        return;
    }
    for (const Cue& cue : Cues) {
        // Every match answers, in list order: cues for one moment with AtLeast 1 and 5 both play
        // at measure 5.
        if (cue.Moment == moment && measure >= cue.AtLeast) {
            Answer(cue, measure);
        }
    }
}

void PlayCues::Answer(const Cue& cue, int measure) {
    if (cue.Sound != nullptr) {
        if (Source != nullptr) {
            Source->PlayOneShot(cue.Sound);
        } else {
            PlaySoundUpwards(object(), cue.Sound);
        }
    }
    if (cue.Text != nullptr) {
        std::string text = cue.Format;
        // Only the first "{n}" is replaced, so "+{n}" with 8 becomes "+8"; a Format without it is
        // shown unchanged.
        if (const size_t at = text.find("{n}"); at != std::string::npos) {
            text.replace(at, 3, std::to_string(measure));
        }
        cue.Text->SetText(std::move(text));
    }
    if (cue.Show != nullptr) {
        cue.Show->SetActive(true);
        if (cue.HideAfter > 0) {
            StartSequence(HideLater(cue.Show, cue.HideAfter), "HideLater");
        }
    }
    if (cue.Motion != nullptr) {
        cue.Motion->Play();
    }
    // With reduced motion the sparks of a burst stay where they appear and fade.
    for (platform::ParticleEffect* burst : cue.Bursts) {
        if (burst != nullptr && burst->isActiveAndEnabled()) {
            burst->Emit(cue.BurstCount);
        }
    }
}

platform::Sequence PlayCues::HideLater(platform::Object* shown, float seconds) {
    co_await platform::WaitSecondsRealtime{seconds};
    shown->SetActive(false);
}
