#pragma once

// A runtime with every component and asset kind of the application, over a temporary asset
// folder that a test fills, for the tests of audio, loading, text, ads and services.

#include <string>
#include <string_view>
#include <vector>

#include "support/scene_world.h"

namespace platformtest {

class Stage : public testsupport::SceneWorld {
  public:
    Stage();
    // Writes scenes/NAME.json and loads it at once; fails the test when it does not load.
    void LoadScene(const std::string& name, const std::string& json);
    // The object at a path; nullptr (and a failed expectation) when there is none.
    platform::Object* Find(std::string_view path);
};

// The log lines written since the last call that start with "error: ".
std::vector<std::string> TakeErrors();

}  // namespace platformtest
