#pragma once

#include "platform/anim/motion.h"
#include "platform/anim/motion_run.h"
#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace platform {

// Plays a motion on an object: each time it is shown (a screen that slides in), or when told
// (a stamp, a pop, a floating score). Target is the object moved, its own when none. Hiding the
// object puts what it moved where the motion ends.
class MotionPlayer : public Component {
    PLATFORM_COMPONENT(MotionPlayer);

    const ::platform::Motion* Motion = nullptr;
    bool PlayOnEnable = false;
    Object* Target = nullptr;

    void Play();
    // Plays another motion in place of Motion, this once.
    void PlayMotion(const ::platform::Motion* motion);
    // Ends what plays, where it ends.
    void Finish();
    bool IsPlaying() { return run_.running(); }

    void OnEnable() override;
    void OnDisable() override;

  private:
    MotionRun run_;
};

}  // namespace platform
