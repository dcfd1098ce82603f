#pragma once

#include <vector>

#include "platform/core/runtime.h"

namespace platform {

class Animator;
class MotionRun;

// Advances every active animator once per frame, after the components' updates and sequences,
// then every motion under way (in unscaled time). Reduced motion is the player's choice that
// motions started from then on play as fades.
class AnimationSystem : public FrameSystem {
  public:
    explicit AnimationSystem(Runtime& runtime);
    ~AnimationSystem() override;
    static AnimationSystem* Of(Runtime& runtime);

    void Add(Animator* animator);
    void Remove(Animator* animator);
    void AddRun(MotionRun* run);
    void RemoveRun(MotionRun* run);
    size_t runningMotions() const;
    void SetReducedMotion(bool reduced) { reducedMotion_ = reduced; }
    bool reducedMotion() const { return reducedMotion_; }

    void LateUpdate(Runtime& runtime) override;
    bool WantsNextFrame(const Runtime&) const override {
        return !animators_.empty() || runningMotions() > 0;
    }

  private:
    Runtime& runtime_;
    std::vector<Animator*> animators_;
    std::vector<Animator*> advancing_;  // animators_ as the frame found it, kept between frames
    // A run that ends leaves a null behind, swept after the frame's pass.
    std::vector<MotionRun*> runs_;
    bool reducedMotion_ = false;
};

}  // namespace platform
