// The shipped settings screen and XP panel templates, placed in a scene the way a game places
// them: below a shell, next to the scene's services, with no reference pointing out of them.

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "progression/xp_loader_controller.h"
#include "shared/game_world.h"
#include "shared/settings_broker.h"
#include "shared/settings_controller.h"
#include "shared/text_case.h"

namespace {

class StandInShell : public platform::Component {
    PLATFORM_COMPONENT(StandInShell);
    float music = -1;
    // Remembers the object last passed in, so a test can check which screen a button asked for and
    // not just that something was hidden.
    platform::Object* toggled = nullptr;
    void SetMusicVolume(float value) { music = value; }
    // Shows a hidden screen and hides a shown one. It goes by the object's own flag, so an
    // inactive parent makes no difference to the choice.
    void ToggleScreen(platform::Object* screen) {
        toggled = screen;
        screen->SetActive(!screen->activeSelf());
    }
};
void StandInShell::Describe(platform::ClassBuilder<StandInShell>& c) {
    // The shipped templates reach the shell by these operation names, so they must match what the
    // templates call.
    c.Operation("SetMusicVolume", &StandInShell::SetMusicVolume);
    c.Operation("ToggleScreen", &StandInShell::ToggleScreen);
}

class ShippedScreensTest : public testing::Test {
  protected:
    void SetUp() override {
        for (const char* shipped : {"fonts", "text-materials", "type", "text", "motions",
                                    "templates/settings-screen.json", "templates/xp-panel.json",
                                    "templates/button.json"}) {
            world.CopyShipped(shipped);
        }
        world.Load(R"({"objects": [{"name": "Shell", "components": [
            {"type": "StandInShell"}, {"type": "SettingsBroker"}, {"type": "MasteryLevelsController"},
            {"type": "LanguageBroker", "AppText_de_DE": "de_DE", "AppText_en_US": "en_US",
             "AppText_fr_FR": "fr_FR", "AppText_ro_RO": "ro_RO", "ScreenText": [
               {"textCapableObject": "Shell/Settings/Panel/Title", "sheetKey": "settings_title"}]}],
          "children": [{"name": "Level", "active": false, "components": [{"type": "LevelController"}]},
                       {"template": "settings-screen", "active": false},
                       {"template": "xp-panel"}]}]})");
    }
    template <class T>
    T& At(const std::string& path) {
        return world.Get<T>("Shell/" + path);
    }
    gametest::GameWorld world{[](platform::ClassRegistry& r) { r.Add<StandInShell>(); }};
};

TEST_F(ShippedScreensTest, SettingsScreenPausesTheScenesLevelFlowWhileShown) {
    // Finds the component by its class name and reads the field as text, so the test depends on
    // the names "LevelController" and "paused" but not on the class's header.
    const auto paused = [this] {
        auto& flow = *world.Find("Shell/Level").FindComponent("LevelController");
        return platform::FormatField(flow, "paused");
    };
    // Level was placed inactive, so this toggle switches it on.
    world.Get<StandInShell>("Shell").ToggleScreen(&world.Find("Shell/Level"));
    // Brings the flow to a known unpaused state first; otherwise a level that was already paused
    // would make the later "true" meaningless.
    platform::CallOperation(*world.Find("Shell/Level").FindComponent("LevelController"), "Unpause",
                            {});
    ASSERT_EQ(paused(), "false");
    world.Find("Shell/Settings").SetActive(true);
    EXPECT_TRUE(world.Get<SettingsController>("Shell/Settings").GetIsVisible());
    EXPECT_EQ(paused(), "true");
    world.Find("Shell/Settings").SetActive(false);
    EXPECT_EQ(paused(), "false");
}

TEST_F(ShippedScreensTest, SettingsScreenReachesTheSceneThroughTheHierarchy) {
    world.Find("Shell/Settings").SetActive(true);
    // The screen was inactive during Load, so it gets a frame while shown before its controls are
    // used.
    world.Frames(1);
    At<platform::Slider>("Settings/Panel/Music/Slider").SetValue(0.2f);
    EXPECT_EQ(world.prefs().GetFloat("MusicVolume"), 0.2f);
    // Nothing in this scene names the shell for the template, so the value can arrive here only if
    // the screen found the shell by itself.
    EXPECT_EQ(world.Get<StandInShell>("Shell").music, 0.2f);

    At<platform::Toggle>("Settings/Panel/Vibration/Toggle").SetIsOn(false);
    EXPECT_FALSE(world.Get<SettingsBroker>("Shell").UseVibration);
    // The default of 1 is the opposite of the expected value, so a key that was never written
    // fails the check.
    EXPECT_EQ(world.prefs().GetInt("UseVibration", 1), 0);

    At<platform::Dropdown>("Settings/Panel/Language/Dropdown").Pick(0);
    EXPECT_EQ(world.prefs().GetString("LangCode"), "de_DE");
    // One pick changes the stored code and a label inside the template at once, which ties the
    // template's dropdown to the broker on Shell.
    EXPECT_EQ(At<platform::Text>("Settings/Panel/Title").Content, "Einstellungen");

    At<platform::Button>("Settings/Panel/Close").Press();
    // Compares addresses: the close button must pass the settings screen itself, not the panel or
    // the button. ToggleScreen then hides it because it was shown.
    EXPECT_EQ(world.Get<StandInShell>("Shell").toggled, &world.Find("Shell/Settings"));
    EXPECT_FALSE(world.Find("Shell/Settings").activeSelf());
}

TEST_F(ShippedScreensTest, XPPanelFindsTheScenesRules) {
    // Starts from 10 and earns 30, so the bar must end on 40 and the text must read "+30 XP".
    // Level 3 and the maximum of 64 are not passed in.
    world.Get<XPLoaderController>("Shell/XPPanel").Init(10, 30);
    // Runs eight simulated seconds before looking, since the checks are for the final state of the
    // panel.
    world.Seconds(8);
    EXPECT_EQ(At<platform::Text>("XPPanel/Earned").Content, "+30 XP");
    EXPECT_EQ(At<platform::Text>("XPPanel/Portrait/Level").Content, "3");
    EXPECT_EQ(At<platform::Slider>("XPPanel/Bar").Value, 40);
    EXPECT_EQ(At<platform::Slider>("XPPanel/Bar").MaxValue, 64);
}

// Every table holds the same keys, so a key added for one language cannot be missed in another,
// and every key that code asks for.
// A plural form ("flips_made#one") stands beside its general key and only where the language
// needs it; every other key is in all four tables.
TEST(LanguageTables, AllFourHoldTheSameKeysAndEveryKeyCodeAsksFor) {
    // Filled from the first table in the list, en_US, and then used as the measure for the others.
    std::set<std::string> english;
    for (const char* code : {"en_US", "de_DE", "fr_FR", "ro_RO"}) {
        std::ifstream file(std::string(HALVORN_SOURCE_ASSETS) + "/text/" + code + ".json");
        // A missing or malformed file makes parse throw, which fails the test at once instead of
        // comparing an empty table.
        const nlohmann::json table = nlohmann::json::parse(file);
        std::set<std::string> keys;
        for (const auto& [key, value] : table.items()) {
            EXPECT_TRUE(value.is_string()) << code << " " << key;
            EXPECT_FALSE(value.get<std::string>().empty()) << code << " " << key;
            // For "flips_made#one" the part before the mark, "flips_made", must be a key of the
            // same table, and the rest, "#one", must be one of the three known forms.
            if (const size_t form = key.find('#'); form != std::string::npos) {
                EXPECT_TRUE(table.contains(key.substr(0, form))) << code << " " << key;
                const std::string name = key.substr(form);
                EXPECT_TRUE(name == "#one" || name == "#few" || name == "#other")
                    << code << " " << key;
                // Forms are left out of the comparison, since a language may have more or fewer of
                // them than English.
                continue;
            }
            keys.insert(key);
        }
        // Checked for each language by name, because equal key sets alone would not show a key
        // missing from all four tables.
        for (const char* needed : {"mode_relaxed", "mode_flip", "mode_time_attack", "flips_made",
                                   "flips_left", "level"}) {
            EXPECT_TRUE(keys.contains(needed)) << code << " lacks " << needed;
        }
        if (english.empty()) {
            english = keys;
        }
        // Comparing whole sets catches both a key that a language lacks and one that English
        // lacks.
        EXPECT_EQ(keys, english) << code;
    }
}

// A player meets each game, a flip and a level under one name in their language: the button
// that leads to a game says what the game's title screen says, and the counted word on the
// memory game's screen is the word its records and end screen use.
TEST(LanguageTables, EachThingHasOneNameInEachLanguage) {
    for (const char* code : {"en_US", "de_DE", "fr_FR", "ro_RO"}) {
        SCOPED_TRACE(code);
        std::ifstream file(std::string(HALVORN_SOURCE_ASSETS) + "/text/" + code + ".json");
        const nlohmann::json table = nlohmann::json::parse(file);
        const auto text = [&](const char* key) { return table.value(key, std::string()); };
        // Capitals, so a word opening a label matches the same word inside one.
        const auto holds = [&](const char* key, const std::string& word) {
            const std::string label = UpperCase(text(key), code);
            const std::string name = UpperCase(word, code);
            EXPECT_NE(label.find(name), std::string::npos)
                << key << " (\"" << text(key) << "\") does not say \"" << word << "\"";
        };
        const std::string memory = text("memory_title");
        const std::string merge = text("merge_title");
        EXPECT_EQ(text("merge_memory"), memory) << "the merge game's button to the memory game";
        EXPECT_EQ(text("memory_merge"), merge) << "the memory game's button to the merge game";
        for (const char* key : {"gate_games", "memory_share_text"}) {
            holds(key, memory);
        }
        for (const char* key : {"gate_games", "merge_share_text", "ach_first_merge_desc"}) {
            holds(key, merge);
        }

        // The counter's word in each of its forms, with the space code puts after the number
        // taken off.
        const auto counted = [&](const std::string& key) {
            std::string word = table.value(key, std::string());
            word.erase(0, word.find_first_not_of(' '));
            return word;
        };
        for (const std::string form : {"", "#one", "#few", "#other"}) {
            if (table.contains("flips_made" + form) && table.contains("flips_left" + form)) {
                holds(("flips_left" + form).c_str(), counted("flips_made" + form));
            }
        }
        for (const char* key : {"memory_flips_used", "memory_best_flips", "mode_flip"}) {
            holds(key, counted("flips_made"));
        }
        for (const char* key : {"memory_best_level", "memory_level_reached", "memory_lost_hint"}) {
            holds(key, text("level"));
        }
    }
}

}  // namespace
