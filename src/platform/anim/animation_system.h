#pragma once

#include <vector>

#include "platform/core/runtime.h"

namespace platform {

class Animator;

// Advances every active animator once per frame, after the components' updates and sequences.
class AnimationSystem : public FrameSystem {
  public:
    explicit AnimationSystem(Runtime& runtime);
    ~AnimationSystem() override;
    static AnimationSystem* Of(Runtime& runtime);

    void Add(Animator* animator);
    void Remove(Animator* animator);
    void LateUpdate(Runtime& runtime) override;
    bool WantsNextFrame(const Runtime&) const override { return !animators_.empty(); }

  private:
    Runtime& runtime_;
    std::vector<Animator*> animators_;
    std::vector<Animator*> advancing_;  // animators_ as the frame found it, kept between frames
};

}  // namespace platform
