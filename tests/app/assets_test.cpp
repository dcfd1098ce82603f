// Every scene and template the game ships loads without a fault, with every component class of
// the application registered.

#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "platform/core/scene_file.h"
#include "registry/register_all.h"

namespace {

platform::RuntimeOptions ShippedAssets() {
    platform::RuntimeOptions options;
    options.assetRoot = HALVORN_SOURCE_ASSETS;
    return options;
}

}  // namespace

TEST(ShippedAssets, EverySceneLoads) {
    platform::Runtime runtime(AllComponents(), ShippedAssets());
    const auto scenes = runtime.assets().ListFiles("scenes", ".json");
    // An empty list would let the loop below pass without loading anything.
    ASSERT_FALSE(scenes.empty());
    // One runtime takes the scenes in turn, so each load after the first also replaces a scene
    // that has already run.
    for (const std::string& name : scenes) {
        std::string error;
        EXPECT_TRUE(runtime.LoadSceneNow(name, &error)) << error;
        // Runs one frame, so the scene's components get to work once beyond being loaded.
        runtime.Step(1.0f / 60.0f);
    }
}

TEST(ShippedAssets, EveryTemplateLoads) {
    platform::Runtime runtime(AllComponents(), ShippedAssets());
    for (const std::string& name : runtime.assets().ListFiles("templates", ".json")) {
        std::string error;
        // Find reports a template it cannot provide as null and puts the reason in error; EXPECT
        // lets the remaining templates be tried too.
        EXPECT_NE(runtime.assets().Find("template", name, &error), nullptr)
            << name << ": " << error;
    }
}
