/*
 * Gathers the component classes of the platform and of each subsystem into a registry, and keeps
 * one filled copy for callers to share.
 */
#include "registry/register_all.h"

#include "frame/register.h"
#include "memory/register.h"
#include "merge/register.h"
#include "platform/core/reflection.h"
#include "platform/register.h"
#include "progression/register.h"
#include "shared/register.h"

void RegisterAllComponents(platform::ClassRegistry& registry) {
    platform::RegisterPlatformComponents(registry);
    RegisterSharedComponents(registry);
    RegisterFrameComponents(registry);
    RegisterProgressionComponents(registry);
    RegisterMemoryComponents(registry);
    RegisterMergeComponents(registry);
}

const platform::ClassRegistry& AllComponents() {
    // Filling a local registry inside the lambda lets the shared one be const. The language runs
    // this initialiser once, even if several threads make the first call together.
    static const platform::ClassRegistry registry = [] {
        platform::ClassRegistry r;
        RegisterAllComponents(r);
        return r;
    }();
    return registry;
}
