#pragma once

namespace platform {
class ClassRegistry;
}

// Adds the languages, settings and button components that both games use.
void RegisterSharedComponents(platform::ClassRegistry& registry);
