/*
 * Registers the motion fields and finds the component that applies to an object.
 */
#include "platform/ui/press_motion.h"

#include "platform/core/object.h"

namespace platform {

void PressMotion::Describe(ClassBuilder<PressMotion>& c) {
    c.Field("Press", &PressMotion::Press);
    c.Field("Release", &PressMotion::Release);
    c.Field("Check", &PressMotion::Check);
}

const PressMotion* PressMotion::Above(const Object& object) {
    for (const Object* at = &object; at != nullptr; at = at->parent()) {
        // A disabled component is passed over, so an enabled one further up still applies.
        if (const auto* found = at->GetComponent<PressMotion>(); found && found->enabled()) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace platform
