#pragma once

namespace platform {
class ClassRegistry;
}

// The app frame's components: the first-start gate, scene transitions, the banner.
void RegisterFrameComponents(platform::ClassRegistry& registry);
