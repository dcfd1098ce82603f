#pragma once

// A runtime with every component and asset kind of the application, over a temporary asset
// folder that a test fills, for the tests of audio, loading, text, ads and services.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/runtime.h"

namespace platformtest {

class Stage {
  public:
    Stage();
    ~Stage();
    platform::Runtime& runtime() { return *runtime_; }
    const std::filesystem::path& root() const { return root_; }
    // Writes assets/RELATIVE.
    void Write(const std::string& relative, const std::string& text);
    // Writes scenes/NAME.json and loads it at once; fails the test when it does not load.
    void LoadScene(const std::string& name, const std::string& json);
    void Frames(int count, float seconds = 1.0f / 60.0f);
    platform::Object* Find(std::string_view path);

  private:
    std::filesystem::path root_;
    std::unique_ptr<platform::Runtime> runtime_;
};

// A fresh empty folder under the temporary directory, removed by the caller.
std::filesystem::path TempFolder(const std::string& label);

// The log lines written since the last call that start with "error: ".
std::vector<std::string> TakeErrors();

}  // namespace platformtest
