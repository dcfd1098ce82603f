/*
 * Hands motions to a single run, whose Start first finishes what was playing, so a player has one
 * motion under way at a time; disabling the component ends it too.
 */
#include "platform/anim/motion_player.h"

#include "platform/core/object.h"

namespace platform {

void MotionPlayer::Describe(ClassBuilder<MotionPlayer>& c) {
    c.Field("Motion", &MotionPlayer::Motion);
    c.Field("PlayOnEnable", &MotionPlayer::PlayOnEnable);
    c.Field("Target", &MotionPlayer::Target);
    c.Operation("Play", &MotionPlayer::Play);
    c.Operation("PlayMotion", &MotionPlayer::PlayMotion);
    c.Operation("Finish", &MotionPlayer::Finish);
    c.Operation("IsPlaying", &MotionPlayer::IsPlaying);
}

void MotionPlayer::OnEnable() {
    if (PlayOnEnable) {
        Play();
    }
}

void MotionPlayer::OnDisable() {
    run_.Finish();
}

void MotionPlayer::Play() {
    PlayMotion(Motion);
}

void MotionPlayer::PlayMotion(const ::platform::Motion* motion) {
    // A request made while inactive is dropped, not kept for the next enable.
    if (isActiveAndEnabled()) {
        run_.Start(runtime(), Target != nullptr ? *Target : object(), motion);
    }
}

void MotionPlayer::Finish() {
    run_.Finish();
}

}  // namespace platform
