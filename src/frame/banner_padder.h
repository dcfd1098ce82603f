#pragma once

#include "platform/core/object.h"
#include "platform/core/reflection.h"

// Keeps a screen's content out from under the banner: lowers the top edge of the screen's own
// rectangle. Each call lowers it again.
class BannerPadder : public platform::Component {
    PLATFORM_COMPONENT(BannerPadder);

    void AdjustPadding(float offset);
};
