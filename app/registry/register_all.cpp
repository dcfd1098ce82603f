#include "registry/register_all.h"

#include "platform/core/reflection.h"
#include "platform/register.h"

void RegisterAllComponents(platform::ClassRegistry& registry) {
    platform::RegisterPlatformComponents(registry);
}

const platform::ClassRegistry& AllComponents() {
    static const platform::ClassRegistry registry = [] {
        platform::ClassRegistry r;
        RegisterAllComponents(r);
        return r;
    }();
    return registry;
}
