/*
 * Describes the class to reflection through its base, adding nothing.
 */
#include "platform/ui/horizontal_layout_group.h"

namespace platform {

void HorizontalLayoutGroup::Describe(ClassBuilder<HorizontalLayoutGroup>& c) {
    c.Base<LayoutGroup>();
}

}  // namespace platform
