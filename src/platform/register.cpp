#include "platform/register.h"

#include "platform/core/reflection.h"
#include "platform/demo/demo_components.h"
#include "platform/ui/toolkit.h"

namespace platform {

void RegisterPlatformComponents(ClassRegistry& registry) {
    RegisterDemoComponents(registry);
    RegisterToolkitComponents(registry);
}

}  // namespace platform
