#include "platform/register.h"

#include "platform/core/reflection.h"
#include "platform/demo/demo_components.h"

namespace platform {

void RegisterPlatformComponents(ClassRegistry& registry) {
    RegisterDemoComponents(registry);
}

}  // namespace platform
