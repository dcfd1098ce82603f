// Both games are built from one set of parts: every text of every screen takes a step of the
// shared type scale, every button has the shape and the label of the shared button, and the
// screens both games share (the achievements) wear the colours of the game they are in, not those
// of the other one.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "platform/loop/driver.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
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

    // The buttons below `root` that are drawn as a shape with a label; the rows of a language
    // list are buttons too, but they belong to the list.
    struct Pill {
        std::string path;
        const platform::Shape* shape;
        const platform::Text* label;
    };
    static std::vector<Pill> ButtonsBelow(const platform::Object& root) {
        std::vector<Pill> found;
        const std::function<void(const platform::Object&)> walk =
            [&](const platform::Object& object) {
                if (object.GetComponent<platform::Dropdown>() != nullptr) {
                    return;
                }
                const platform::Object* label = object.Find("Label");
                const auto* shape = object.GetComponent<platform::Shape>();
                if (object.GetComponent<platform::Button>() != nullptr && shape != nullptr &&
                    label != nullptr && label->GetComponent<platform::Text>() != nullptr) {
                    found.push_back({object.Path(), shape, label->GetComponent<platform::Text>()});
                }
                for (size_t i = 0; i < object.childCount(); ++i) {
                    walk(*object.child(i));
                }
            };
        walk(root);
        return found;
    }

    const platform::Object& TemplateRoot(const std::string& name) {
        std::string error;
        const auto* found = dynamic_cast<const platform::Template*>(
            runtime.assets().Find("template", name, &error));
        if (found == nullptr) {
            throw std::runtime_error(name + ": " + error);
        }
        return found->root();
    }

    // The names of the shipped templates, but for the toolkit's own demonstration.
    static std::vector<std::string> ShippedTemplates() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path(HALVORN_SOURCE_ASSETS) / "templates")) {
            const std::string name = entry.path().stem().string();
            if (name.rfind("demo", 0) != 0) {
                names.push_back(name);
            }
        }
        return names;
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
    for (const std::string& name : ShippedTemplates()) {
        EXPECT_EQ(TextsOffTheScale(TemplateRoot(name)), std::vector<std::string>())
            << "templates/" << name;
    }
}

TEST_F(OneFamily, EveryButtonOfBothGamesHasTheSharedShapeAndLabel) {
    const platform::Object& shared = TemplateRoot("button");
    const platform::Shape& look = *shared.GetComponent<platform::Shape>();
    const platform::Text& type = *shared.Find("Label")->GetComponent<platform::Text>();
    const auto rgba = [](platform::Color c) { return std::vector<float>{c.r, c.g, c.b, c.a}; };
    // The colours are the game's own; a dialog's default answer may outline itself in its own.
    const auto expectShared = [&](const platform::Object& root) {
        for (const Pill& button : ButtonsBelow(root)) {
            EXPECT_EQ(button.shape->Radius, look.Radius) << button.path;
            EXPECT_EQ(button.shape->OutlineWidth, look.OutlineWidth) << button.path;
            EXPECT_EQ(rgba(button.shape->ShadowColor), rgba(look.ShadowColor)) << button.path;
            EXPECT_EQ(button.shape->ShadowSoftness, look.ShadowSoftness) << button.path;
            EXPECT_EQ(button.shape->ShadowOffset.y, look.ShadowOffset.y) << button.path;
            EXPECT_EQ(button.label->Font, type.Font) << button.path;
        }
    };
    // The banner's button is the advertisement's own, outside the games' screens.
    const std::pair<const char*, const char*> games[] = {{"memory", "Memory"}, {"merge", "Merge"}};
    for (const auto& [scene, shell] : games) {
        Load(scene);
        const platform::Object* root = runtime.FindObject(shell);
        ASSERT_NE(root, nullptr) << shell;
        EXPECT_FALSE(ButtonsBelow(*root).empty()) << shell;
        expectShared(*root);
    }
    for (const std::string& name : ShippedTemplates()) {
        if (name != "banner-ad") {
            expectShared(TemplateRoot(name));
        }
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
