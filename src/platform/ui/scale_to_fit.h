#pragma once

#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect.h"

namespace platform {

class RectTransform;

// Scales its object evenly, each time the layout runs, so that its rectangle, turned as the
// object is, reaches as far as the parent's rectangle less Room allows around where the layout
// put its pivot: a board drawn at its own size grows with the screen instead of leaving empty
// bands. The scale stays within MinScale and MaxScale. No motion should scale the same object.
class ScaleToFit : public Component {
    PLATFORM_COMPONENT(ScaleToFit);

    platform::Padding Room;
    float MinScale = 0.5f;
    float MaxScale = 2;

    // The scale that fits, for a rectangle laid out in parentRect; sets it on the object.
    void Fit(const RectTransform& self, const Rect& parentRect);
};

}  // namespace platform
