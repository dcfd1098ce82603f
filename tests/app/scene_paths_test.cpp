// Every path the console prints leads back to its object, in both games as they play: the
// memory game's rows of cards and the merge game's tiles, two of them in one cell while they
// combine.

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "platform/input/input_system.h"
#include "platform/loop/driver.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "registry/register_all.h"

namespace {

// Walks the object tree of a running scene and looks each object up again by its own path,
// comparing addresses. A test loads a scene, taps its way into play and runs frames, with walks in
// between. Load has to come first, since Tap and the walk work on the scene it leaves.
class ScenePaths : public ::testing::Test {
  protected:
    ScenePaths() : runtime(AllComponents(), Options()), driver(runtime, {{}, false}) {
        platform::log::SetEchoToStderr(false);
        runtime.SetPreferences(prefs.get());
    }
    ~ScenePaths() override { platform::log::SetEchoToStderr(true); }

    static platform::RuntimeOptions Options() {
        platform::RuntimeOptions options;
        options.assetRoot = HALVORN_SOURCE_ASSETS;
        options.seed = 4;
        return options;
    }

    void Load(const char* scene) {
        std::string error;
        ASSERT_TRUE(runtime.LoadSceneNow(scene, &error)) << error;
        driver.RunFrame(1.0 / 60);
    }

    // Press and release go to the same pixel with a frame after each, so the two reach the game in
    // separate frames. The layout is refreshed first because the centre is computed from it.
    void Tap(const std::string& path) {
        platform::Object* object = runtime.FindObject(path);
        ASSERT_NE(object, nullptr) << path;
        driver.ui().RefreshLayout();
        const auto centre =
            driver.ui().CentrePixel(*object->GetComponent<platform::RectTransform>());
        ASSERT_TRUE(centre) << path;
        driver.input().InjectTouchBegan(0, *centre);
        driver.RunFrame(1.0 / 60);
        driver.input().InjectTouchEnded(0, *centre);
        driver.RunFrame(1.0 / 60);
    }

    // Checks every object of the scene and of those kept across scenes; counts the paths that
    // needed a suffix to tell same-named siblings apart.
    void ExpectEveryPathLeadsBack() {
        // Held in a std::function so that the lambda can call itself. The root passed in is not
        // checked, only what lies below it.
        const std::function<void(platform::Object&)> walk = [&](platform::Object& parent) {
            for (size_t i = 0; i < parent.childCount(); ++i) {
                platform::Object& object = *parent.child(i);
                const std::string path = object.Path();
                EXPECT_EQ(runtime.FindObject(path), &object) << path;
                // Counted anew on each walk, so one object adds to the total in every frame its
                // path holds a '#'.
                suffixed += path.find('#') != std::string::npos ? 1 : 0;
                walk(object);
            }
        };
        walk(runtime.sceneRoot());
        walk(runtime.keptRoot());
    }

    // Members are destroyed in reverse order: the driver goes before the runtime it is built on,
    // and the runtime before the preferences it was handed by raw pointer.
    std::unique_ptr<platform::Preferences> prefs = platform::Preferences::OpenInMemory();
    platform::Runtime runtime;
    platform::Driver driver;
    int suffixed = 0;
};

TEST_F(ScenePaths, EveryObjectOfTheMemoryGameIsFoundByItsPath) {
    Load("memory");
    ExpectEveryPathLeadsBack();
    Tap("Memory/Screens/MainScreen/Normal");
    for (int frame = 0; frame < 60; ++frame) {
        driver.RunFrame(1.0 / 60);
    }
    ExpectEveryPathLeadsBack();
}

TEST_F(ScenePaths, EveryObjectOfTheMergeGameIsFoundByItsPathWhileTilesCombine) {
    Load("merge");
    ExpectEveryPathLeadsBack();
    Tap("Merge/Screens/MainScreen/Play");
    for (const platform::Key key : {platform::Key::W, platform::Key::A, platform::Key::S,
                                    platform::Key::D, platform::Key::W, platform::Key::A}) {
        driver.input().InjectKey(key);
        // 24 frames are 0.4 seconds per key. The walk runs after each of them, because a shared
        // cell may last only a few frames.
        for (int frame = 0; frame < 24; ++frame) {
            driver.RunFrame(1.0 / 60);
            ExpectEveryPathLeadsBack();
        }
    }
    // Without this the test could pass with no same-named siblings met at all.
    EXPECT_GT(suffixed, 0) << "no two tiles ever shared a cell";
}

}  // namespace
