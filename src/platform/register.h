#pragma once

namespace platform {

class ClassRegistry;

// Adds the runtime's own component classes (the toolkit's controls, the demo's parts).
void RegisterPlatformComponents(ClassRegistry& registry);

}  // namespace platform
