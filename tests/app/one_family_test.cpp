// Both games are built from one set of parts: every text of every screen takes a step of the
// shared type scale, and the screens both games share (the achievements) wear the colours of the
// game they are in, not those of the other one.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "platform/loop/driver.h"
#include "platform/ui/shape.h"
#include "platform/ui/text.h"
#include "registry/register_all.h"

namespace {

class OneFamily : public ::testing::Test {
  protected:
    OneFamily() : runtime(AllComponents(), Options()), driver(runtime, {{}, false}) {
        platform::log::SetEchoToStderr(false);
        runtime.SetPreferences(prefs.get());
    }
    ~OneFamily() override { platform::log::SetEchoToStderr(true); }

    static platform::RuntimeOptions Options() {
        platform::RuntimeOptions options;
        options.assetRoot = HALVORN_SOURCE_ASSETS;
        return options;
    }

    void Load(const char* scene) {
        std::string error;
        ASSERT_TRUE(runtime.LoadSceneNow(scene, &error)) << error;
    }

    // The paths of the texts below `root`, shown or not, that give a size of their own.
    static std::vector<std::string> TextsOffTheScale(const platform::Object& root) {
        std::vector<std::string> found;
        const std::function<void(const platform::Object&)> walk =
            [&](const platform::Object& object) {
                for (platform::Text* text : object.GetComponents<platform::Text>()) {
                    if (text->Size == nullptr) {
                        found.push_back(object.Path());
                    }
                }
                for (size_t i = 0; i < object.childCount(); ++i) {
                    walk(*object.child(i));
                }
            };
        walk(root);
        return found;
    }

    // The same look, alpha aside: a screen's background may let what lies behind it show through.
    void ExpectSameColours(const std::string& path, const std::string& like) {
        const platform::Shape* a = ShapeAt(path);
        const platform::Shape* b = ShapeAt(like);
        if (a == nullptr || b == nullptr) {
            return;
        }
        const auto rgb = [](platform::Color c) { return std::vector<float>{c.r, c.g, c.b}; };
        EXPECT_EQ(rgb(a->Top), rgb(b->Top)) << path << " looks like " << like;
        EXPECT_EQ(rgb(a->Bottom), rgb(b->Bottom)) << path << " looks like " << like;
    }

    const platform::Shape* ShapeAt(const std::string& path) {
        platform::Object* object = runtime.FindObject(path);
        const platform::Shape* shape =
            object != nullptr ? object->GetComponent<platform::Shape>() : nullptr;
        EXPECT_NE(shape, nullptr) << "no shape at " << path;
        return shape;
    }

    std::unique_ptr<platform::Preferences> prefs = platform::Preferences::OpenInMemory();
    platform::Runtime runtime;
    platform::Driver driver;
};

TEST_F(OneFamily, EveryTextOfBothGamesTakesAStepOfTheTypeScale) {
    for (const char* scene : {"memory", "merge"}) {
        Load(scene);
        EXPECT_EQ(TextsOffTheScale(runtime.sceneRoot()), std::vector<std::string>()) << scene;
    }
    // What the games place at run time and the parts they share come from the templates.
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(HALVORN_SOURCE_ASSETS) / "templates")) {
        const std::string name = entry.path().stem().string();
        if (name.rfind("demo", 0) == 0) {
            continue;  // the toolkit's own demonstration, not a screen of the games
        }
        std::string error;
        const auto* found = dynamic_cast<const platform::Template*>(
            runtime.assets().Find("template", name, &error));
        ASSERT_NE(found, nullptr) << name << ": " << error;
        EXPECT_EQ(TextsOffTheScale(found->root()), std::vector<std::string>())
            << "templates/" << name;
    }
}

TEST_F(OneFamily, TheSharedScreensWearTheColoursOfTheGameTheyAreIn) {
    Load("merge");
    ExpectSameColours("Merge/Screens/AchievementsScreen", "Merge/Screens/EndGameScreen");
    ExpectSameColours("Merge/Screens/SettingsScreen/Panel", "Merge/Screens/EndGameScreen");
    ExpectSameColours("Merge/Screens/AchievementsScreen/Footer/Back",
                      "Merge/Screens/StatisticsScreen/Back");
    Load("memory");
    ExpectSameColours("Memory/Screens/AchievementsScreen/Footer/Back",
                      "Memory/Screens/StatisticsScreen/Back");
}

}  // namespace
