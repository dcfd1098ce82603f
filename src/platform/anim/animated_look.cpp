#include "platform/anim/animated_look.h"

#include <atomic>

namespace platform {

namespace {

// Before the toolkit registers its classes: nothing beyond the transform to change.
class TransformOnly : public AnimatedLook {
  public:
    float Alpha(const Object&) const override { return 1; }
    void SetAlpha(Object&, float) const override {}
    void SetColorChannel(Object&, int, float) const override {}
    void SetPicture(Object&, const Picture*) const override {}
    bool Offsets(const Object&, Vec2&, Vec2&) const override { return false; }
    void SetOffsets(Object&, Vec2, Vec2) const override {}
};

const TransformOnly kTransformOnly;
// Set again by every registration of the toolkit (to the same look), read by every animation.
std::atomic<const AnimatedLook*> current{&kTransformOnly};

}  // namespace

const AnimatedLook& AnimatedLook::Current() {
    return *current.load(std::memory_order_acquire);
}

void AnimatedLook::Set(const AnimatedLook& look) {
    current.store(&look, std::memory_order_release);
}

}  // namespace platform
