#pragma once

#include "platform/core/math.h"

namespace platform {

class Object;
class Picture;

// What an animation changes on an object beyond its transform belongs to the interface: the
// alpha (of its canvas group, else of its graphic's colour), its graphic's colour, its image's
// picture and the offsets that place a laid-out object. Animations know none of those classes;
// they change them through the look the toolkit sets when it registers its classes. Without one
// an animation moves, turns and scales objects and leaves the rest as it is.
class AnimatedLook {
  public:
    virtual ~AnimatedLook() = default;

    // The alpha an animation multiplies or sets; 1 for an object with neither group nor graphic.
    virtual float Alpha(const Object& object) const = 0;
    virtual void SetAlpha(Object& object, float alpha) const = 0;
    // One channel of its graphic's colour: 0 red, 1 green, 2 blue, 3 alpha.
    virtual void SetColorChannel(Object& object, int channel, float value) const = 0;
    virtual void SetPicture(Object& object, const Picture* picture) const = 0;
    // A laid-out object's offsets from its anchors; false for one that is not laid out, which
    // moves by its local position instead.
    virtual bool Offsets(const Object& object, Vec2& min, Vec2& max) const = 0;
    virtual void SetOffsets(Object& object, Vec2 min, Vec2 max) const = 0;

    // The look every animation uses. The same for every runtime: it holds no state.
    static const AnimatedLook& Current();
    static void Set(const AnimatedLook& look);
};

}  // namespace platform
