#pragma once

namespace platform {
class ClassRegistry;
}

// Every component class of the merge game.
void RegisterMergeComponents(platform::ClassRegistry& registry);
