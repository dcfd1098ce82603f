#pragma once

#include "platform/ui/layout_group.h"

namespace platform {

// Children top to bottom.
class VerticalLayoutGroup : public LayoutGroup {
    PLATFORM_COMPONENT(VerticalLayoutGroup);

  protected:
    bool horizontal() const override { return false; }
};

}  // namespace platform
