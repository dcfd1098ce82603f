#pragma once

#include "platform/ui/layout_group.h"

namespace platform {

// Children left to right.
class HorizontalLayoutGroup : public LayoutGroup {
    PLATFORM_COMPONENT(HorizontalLayoutGroup);

  protected:
    bool horizontal() const override { return true; }
};

}  // namespace platform
