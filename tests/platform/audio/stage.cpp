/*
 * Builds a stepped world with every component registered, loads scenes from text and turns a
 * failed load or lookup into a test failure. The log is emptied once the world is built, so
 * TakeErrors later reports what the test itself caused.
 */
#include "platform/audio/stage.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "registry/register_all.h"

namespace platformtest {

// Empties the whole log, so lines of other kinds are dropped too.
std::vector<std::string> TakeErrors() {
    std::vector<std::string> errors;
    for (std::string& line : platform::log::TakeRecent()) {
        if (line.starts_with("error: ")) {
            errors.push_back(std::move(line));
        }
    }
    return errors;
}

Stage::Stage()
    : SceneWorld([](platform::ClassRegistry& registry) { RegisterAllComponents(registry); },
                 {.label = "stage", .frameSeconds = 1.0f / 60.0f}) {
    platform::log::TakeRecent();
}

void Stage::LoadScene(const std::string& name, const std::string& json) {
    const std::string error = LoadSceneError(name, json);
    ASSERT_EQ(error, "") << "the scene should load";
}

platform::Object* Stage::Find(std::string_view path) {
    platform::Object* found = runtime().FindObject(path);
    EXPECT_NE(found, nullptr) << "no object at " << path;
    return found;
}

}  // namespace platformtest
