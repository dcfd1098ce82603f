#pragma once

namespace platform {
class ClassRegistry;
}

// Adds the memory game's component classes: its play (cards, boards, level flow) and its shell.
void RegisterMemoryComponents(platform::ClassRegistry& registry);
