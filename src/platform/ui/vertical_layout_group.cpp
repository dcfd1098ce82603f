/*
 * Describes the vertical group by its base alone, adding no fields.
 */
#include "platform/ui/vertical_layout_group.h"

namespace platform {

void VerticalLayoutGroup::Describe(ClassBuilder<VerticalLayoutGroup>& c) {
    c.Base<LayoutGroup>();
}

}  // namespace platform
