#pragma once

namespace platform {
class ClassRegistry;
}

// Adds the mastery rules, the mastery card and the XP panel's components.
void RegisterProgressionComponents(platform::ClassRegistry& registry);
