#pragma once

namespace platform {
class ClassRegistry;
}

// Every component class of the application: the runtime's, then each subsystem's.
void RegisterAllComponents(platform::ClassRegistry& registry);

// One registry for the whole program, filled on first use.
const platform::ClassRegistry& AllComponents();
