// Loading scenes in the background: the worker's part, the activation switch and the swap.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/audio/sound_clip.h"
#include "platform/audio/stage.h"
#include "platform/core/log.h"
#include "platform/loading/scene_loader.h"
#include "platform/ui/button.h"

using platform::AsyncSceneLoad;
using platform::SceneLoaderOf;

namespace {

// A stage over a copy of tests/fixtures/loading, in the scene "start" with a kept object.
class SceneLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::copy(std::filesystem::path(HALVORN_TEST_FIXTURES) / "loading",
                              stage.assets(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        std::string error;
        ASSERT_TRUE(stage.runtime().LoadSceneNow("start", &error)) << error;
        stage.runtime().DontDestroyOnLoad(stage.Find("Loader"));
        platform::log::TakeRecent();
    }

    // Steps frames until the worker is through (progress 0.9), writing down each progress seen.
    // The bound only keeps a broken loader from hanging the test.
    std::vector<float> StepUntilPrepared(const AsyncSceneLoad& load) {
        std::vector<float> seen;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (load.progress() < 0.9f && !load.isDone() &&
               std::chrono::steady_clock::now() < limit) {
            seen.push_back(load.progress());
            stage.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        seen.push_back(load.progress());
        return seen;
    }

    platformtest::Stage stage;
};

}  // namespace

TEST_F(SceneLoaderTest, ABackgroundLoadWaitsForItsSwitchThenReplacesTheScene) {
    std::shared_ptr<AsyncSceneLoad> load = SceneLoaderOf(stage.runtime()).LoadInBackground("next");
    load->allowActivation = false;  // as a loading screen holds it back
    EXPECT_FALSE(load->isDone());

    const std::vector<float> seen = StepUntilPrepared(*load);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "progress never goes back";
    EXPECT_GE(seen.front(), 0.0f);
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);

    stage.Frames(30);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f) << "held at 0.9 while activation is not allowed";
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(stage.runtime().sceneName(), "start");
    EXPECT_NE(stage.runtime().FindObject("Gate"), nullptr);

    // The worker did the slow part: the templates are read and the sounds synthesised before
    // anything of the new scene exists.
    auto& assets = stage.runtime().assets();
    EXPECT_EQ(assets.Loaded("sound", "theme"), nullptr) << "assets are only made on activation";

    load->allowActivation = true;
    stage.Frames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_FALSE(load->failed());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(stage.runtime().sceneName(), "next");
    EXPECT_EQ(stage.runtime().FindObject("Gate"), nullptr) << "the old scene is gone";
    EXPECT_NE(stage.runtime().FindObject("Loader"), nullptr) << "a kept object survives";
    EXPECT_NE(stage.runtime().FindObject("Board/Tile/Spark"), nullptr) << "nested templates placed";

    const auto* theme = dynamic_cast<const platform::SoundClip*>(assets.Loaded("sound", "theme"));
    ASSERT_NE(theme, nullptr);
    EXPECT_TRUE(theme->ready()) << "synthesised on the worker, not at first play";
    EXPECT_NE(assets.Loaded("template", "spark"), nullptr);
    EXPECT_NE(assets.Loaded("sound", "pop"), nullptr) << "a sound named only inside a template";
    EXPECT_TRUE(platformtest::TakeErrors().empty());
}

TEST_F(SceneLoaderTest, ANameThatNamesNoSceneIsReportedAtOnce) {
    for (const char* name : {"nowhere", "", "../scenes/next"}) {
        auto load = SceneLoaderOf(stage.runtime()).LoadInBackground(name);
        EXPECT_TRUE(load->isDone()) << name;
        EXPECT_TRUE(load->failed()) << name;
        EXPECT_EQ(load->error(), "no scene is named \"" + std::string(name) + "\"");
        const auto errors = platformtest::TakeErrors();
        ASSERT_EQ(errors.size(), 1u) << name;
        EXPECT_NE(errors[0].find(load->error()), std::string::npos);
    }
    EXPECT_EQ(stage.runtime().sceneName(), "start");
}

TEST_F(SceneLoaderTest, AFaultySceneFailsOnAKnownFrameAndLeavesTheCurrentOne) {
    auto load = SceneLoaderOf(stage.runtime()).LoadInBackground("broken");
    // Frames faster than real time, with no pause: the worker is waited for once half a second
    // of the runtime's clock has passed, so the load ends on a known frame.
    stage.Frames(29);
    stage.Frames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_TRUE(load->failed());
    EXPECT_NE(load->error().find("NoSuchComponent"), std::string::npos) << load->error();
    EXPECT_EQ(platformtest::TakeErrors().size(), 1u);
    EXPECT_EQ(stage.runtime().sceneName(), "start");
    EXPECT_NE(stage.runtime().FindObject("Gate"), nullptr);
}

// A button whose binding leaves the scene, pressed between frames as the console's call presses
// it: the scene, and the button with it, stays until the next frame's switch point, so the
// bindings after the first and the binding's own walk over its target finish on live objects.
TEST_F(SceneLoaderTest, AControlThatLeavesTheSceneFinishesBeforeTheSceneGoes) {
    stage.LoadScene("door", R"({"objects": [{"name": "Door", "components": [
        {"type": "SceneSwitcher"},
        {"type": "Button", "OnClick": [
            {"target": "Door", "component": "SceneSwitcher", "operation": "LoadScene",
             "argument": "next"},
            {"target": "Door", "component": "SceneSwitcher", "operation": "LoadScene",
             "argument": "next"}]},
        {"type": "RectTransform"}]}]})");
    stage.Frames(1);
    ASSERT_EQ(stage.runtime().sceneName(), "door");

    stage.Find("Door")->GetComponent<platform::Button>()->Press();
    EXPECT_EQ(stage.runtime().sceneName(), "door") << "not inside the press";
    EXPECT_NE(stage.runtime().FindObject("Door"), nullptr);
    stage.Frames(1);
    EXPECT_EQ(stage.runtime().sceneName(), "next");
    EXPECT_EQ(stage.runtime().FindObject("Door"), nullptr);
    EXPECT_NE(stage.runtime().FindObject("Loader"), nullptr) << "a kept object survives";

    // A name that names no scene is refused on the spot, and the scene stays.
    std::string error;
    EXPECT_FALSE(SceneLoaderOf(stage.runtime()).SwitchTo("nowhere", &error));
    EXPECT_EQ(error, "no scene is named \"nowhere\"");
    EXPECT_EQ(platformtest::TakeErrors().size(), 1u);
    stage.Frames(1);
    EXPECT_EQ(stage.runtime().sceneName(), "next");
    EXPECT_TRUE(platformtest::TakeErrors().empty());
}

TEST(SceneLoader, ARuntimeEndingDuringALoadStopsAndJoinsItsWorker) {
    std::shared_ptr<AsyncSceneLoad> load;
    {
        platformtest::Stage other;
        std::filesystem::copy(std::filesystem::path(HALVORN_TEST_FIXTURES) / "loading",
                              other.assets(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        load = SceneLoaderOf(other.runtime()).LoadInBackground("next");
    }  // the runtime, and with it the loader, goes while the worker may still be reading
    EXPECT_FALSE(load->isDone()) << "never activated, and the handle is still safe to read";
}
