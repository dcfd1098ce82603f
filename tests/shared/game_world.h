#pragma once

// A runtime with every component class of the application over a temporary asset folder, for
// the tests of the shared services and the progression. Each test writes the few files it needs;
// Load runs the scene's first frame.

#include <cstdint>
#include <functional>
#include <string_view>

#include "support/scene_world.h"

namespace gametest {

class GameWorld : public testsupport::SceneWorld {
  public:
    // extra adds the test's own stand-in classes to the registry.
    // clockStartMs is the millisecond tick count at the first frame (the calendar day of a date).
    explicit GameWorld(const std::function<void(platform::ClassRegistry&)>& extra = {},
                       uint64_t clockStartMs = 0);
    platform::Object& Find(std::string_view path) { return At(path); }
};

}  // namespace gametest
