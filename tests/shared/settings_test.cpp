// The settings holder, the memory game's settings screen and the controls that restore their
// state, over stand-ins for the shell and the level flow.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/ui/dropdown.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "shared/default_state_controller.h"
#include "shared/game_world.h"
#include "shared/settings_broker.h"
#include "shared/settings_controller.h"
#include "support/case_names.h"

namespace {

// What the screen asks of the shell and of the level flow, and nothing more.
class StandInShell : public platform::Component {
    PLATFORM_COMPONENT(StandInShell);
    // Starts at -1, a volume no test here sets, so a field still at -1 shows that no call arrived.
    float music = -1;
    float effects = -1;
    void SetMusicVolume(float value) { music = value; }
    void SetSFXVolume(float value) { effects = value; }
};
// Nothing in these tests calls the two setters directly, so every volume expectation rests on
// their being reachable under these names.
void StandInShell::Describe(platform::ClassBuilder<StandInShell>& c) {
    c.Operation("SetMusicVolume", &StandInShell::SetMusicVolume);
    c.Operation("SetSFXVolume", &StandInShell::SetSFXVolume);
}

// The state is a flag and not a count: one Unpause undoes any number of Pause calls, so a doubled
// Pause would go unnoticed.
class StandInLevel : public platform::Component {
    PLATFORM_COMPONENT(StandInLevel);
    bool paused = false;
    void Pause() { paused = true; }
    void Unpause() { paused = false; }
};
void StandInLevel::Describe(platform::ClassBuilder<StandInLevel>& c) {
    c.Operation("Pause", &StandInLevel::Pause);
    c.Operation("Unpause", &StandInLevel::Unpause);
}

// Handed to GameWorld when it is built, ahead of any Load, because the scenes name both types in
// their "type" entries.
void AddStandIns(platform::ClassRegistry& registry) {
    registry.Add<StandInShell>();
    registry.Add<StandInLevel>();
}

// The level sits on a hidden screen, as it does while another screen is open.
const char* kScene = R"({"objects": [
  {"name": "Shell", "components": [{"type": "StandInShell"}, {"type": "SettingsBroker"}], "children": [
    {"name": "Level", "active": false, "components": [{"type": "StandInLevel"}]},
    {"name": "Settings", "active": SETTINGS_SHOWN, "components": [{"type": "SettingsController",
        "MainController": "Shell", "LevelController": "Shell/Level",
        "MusicSlider": "Shell/Settings/Music", "SFXSlider": "Shell/Settings/Effects",
        "CheckboxPA": "Shell/Settings/Ads", "Underage": "Shell/Settings/Notice"}],
     "children": [
      {"name": "Music", "components": [{"type": "Slider", "Value": 0.9, "OnValueChanged": [
          {"target": "Shell/Settings", "operation": "OnMusicValueChanged", "passValue": true}]}]},
      {"name": "Effects", "components": [{"type": "Slider", "Value": 0.9, "OnValueChanged": [
          {"target": "Shell/Settings", "operation": "OnSFXValueChanged", "passValue": true}]}]},
      {"name": "Ads", "components": [{"type": "Toggle", "OnValueChanged": [
          {"target": "Shell", "operation": "SetAdPersonalization", "passValue": true}]},
          {"type": "DefaultStateController", "DataId": "UsePersonalizedAds"}]},
      {"name": "Notice", "active": false},
      {"name": "Vibration", "components": [{"type": "Toggle", "OnValueChanged": [
          {"target": "Shell", "operation": "SetUseVibration", "passValue": true}]},
          {"type": "DefaultStateController", "DataId": "UseVibration", "DefaultValue": true}]},
      {"name": "Language", "components": [{"type": "Dropdown", "Value": 2, "Options": [
          {"Text": "Deutsch"}, {"Text": "English"}, {"Text": "Français"}, {"Text": "Română"}]},
          {"type": "DefaultStateController", "DataId": "LangCode"}]}]}]}]})";

class SettingsTest : public testing::Test {
  protected:
    // Stored choices must be in the preferences before this call, since the tests expect the
    // controls to be restored once it returns.
    void Load(bool settingsShown = true) {
        std::string scene = kScene;
        // 14 is the length of SETTINGS_SHOWN and must follow any renaming of it. Until the swap
        // the scene is not valid JSON, as the bare word stands where true or false belongs.
        scene.replace(scene.find("SETTINGS_SHOWN"), 14, settingsShown ? "true" : "false");
        world.Load(scene);
    }
    platform::Object& Settings() { return world.Find("Shell/Settings"); }
    // Like its neighbours, looks the component up afresh on each call, so a test that loads twice
    // never holds a reference into the earlier scene.
    SettingsController& screen() { return world.Get<SettingsController>("Shell/Settings"); }
    SettingsBroker& broker() { return world.Get<SettingsBroker>("Shell"); }
    StandInShell& shell() { return world.Get<StandInShell>("Shell"); }
    bool levelPaused() { return world.Get<StandInLevel>("Shell/Level").paused; }
    template <class T>
    T& Control(const char* name) {
        return world.Get<T>(std::string("Shell/Settings/") + name);
    }

    // GoogleTest builds a new fixture for each test, so each one gets a world of its own.
    gametest::GameWorld world{AddStandIns};
};

TEST_F(SettingsTest, FreshInstallShowsTheDefaultsAndStoresNothing) {
    Load();
    // The scene places both sliders at 0.9, so 0.5 shows that the default replaced the placed
    // value.
    EXPECT_EQ(Control<platform::Slider>("Music").Value, 0.5f);
    EXPECT_EQ(Control<platform::Slider>("Effects").Value, 0.5f);
    EXPECT_TRUE(broker().UseVibration);
    EXPECT_FALSE(broker().UsePersonalizedAds);
    EXPECT_TRUE(Control<platform::Toggle>("Vibration").IsOn);
    // Options count from 0 and the scene places the dropdown at 2, "Français"; reading 1 means the
    // selection was moved to "English".
    EXPECT_EQ(Control<platform::Dropdown>("Language").Value, 1) << "English";
    // No age stored counts as a minor.
    EXPECT_TRUE(screen().isUnderage);
    // The scene places this toggle active and the notice inactive, so both checks need the screen
    // to have switched them for a minor.
    EXPECT_FALSE(Control<platform::Toggle>("Ads").object().activeSelf());
    EXPECT_TRUE(world.Find("Shell/Settings/Notice").activeSelf());
    // Restoring is not a change: nothing was written, and the shell heard nothing.
    for (const char* key :
         {"MusicVolume", "SFXVolume", "UseVibration", "UsePersonalizedAds", "LangCode"}) {
        EXPECT_FALSE(world.prefs().HasKey(key)) << key;
    }
    EXPECT_EQ(shell().music, -1);
}

TEST_F(SettingsTest, StoredChoicesComeBack) {
    world.prefs().SetFloat("MusicVolume", 0.2f);
    // Zero is a real choice and must not be taken for a missing one: the slider has to read 0.0
    // and not the default 0.5.
    world.prefs().SetFloat("SFXVolume", 0.0f);
    world.prefs().SetInt("UseVibration", 0);
    world.prefs().SetInt("UsePersonalizedAds", 1);
    world.prefs().SetInt("PlayerAge", 30);
    // The code has to be turned into an option's index: "ro_RO" ends up as 3, "Română", the last
    // of the four.
    world.prefs().SetString("LangCode", "ro_RO");
    Load();
    EXPECT_EQ(screen().MusicVolume, 0.2f);
    EXPECT_EQ(Control<platform::Slider>("Music").Value, 0.2f);
    EXPECT_EQ(Control<platform::Slider>("Effects").Value, 0.0f);
    EXPECT_FALSE(broker().UseVibration);
    EXPECT_TRUE(broker().UsePersonalizedAds);
    EXPECT_FALSE(Control<platform::Toggle>("Vibration").IsOn);
    EXPECT_TRUE(Control<platform::Toggle>("Ads").IsOn);
    EXPECT_EQ(Control<platform::Dropdown>("Language").Value, 3);
}

TEST_F(SettingsTest, AdultsSeeTheAdChoiceAsPlaced) {
    // The two ages on either side of the limit: 17 hides the ad choice and shows the notice, 18
    // leaves both as the scene places them. Each pass loads the scene again, so the new age is
    // read.
    for (int age : {17, 18}) {
        world.prefs().SetInt("PlayerAge", age);
        Load();
        EXPECT_EQ(screen().isUnderage, age < 18) << age;
        EXPECT_EQ(Control<platform::Toggle>("Ads").object().activeSelf(), age >= 18) << age;
        EXPECT_EQ(world.Find("Shell/Settings/Notice").activeSelf(), age < 18) << age;
    }
}

TEST_F(SettingsTest, EveryChangeIsStoredAndAppliedAtOnce) {
    Load();
    // Setting the slider runs its OnValueChanged entry, which passes the value to the screen's
    // OnMusicValueChanged. The one change must then show in three places: the preferences, the
    // shell and the screen's own field.
    Control<platform::Slider>("Music").SetValue(0.2f);
    EXPECT_EQ(world.prefs().GetFloat("MusicVolume"), 0.2f);
    EXPECT_EQ(shell().music, 0.2f);
    EXPECT_EQ(screen().MusicVolume, 0.2f);
    Control<platform::Slider>("Effects").SetValue(0.7f);
    EXPECT_EQ(world.prefs().GetFloat("SFXVolume"), 0.7f);
    EXPECT_EQ(shell().effects, 0.7f);
    // This path skips the screen: the toggle's entry targets the broker on Shell, which stores the
    // boolean as the integer 0.
    Control<platform::Toggle>("Vibration").SetIsOn(false);
    EXPECT_FALSE(broker().UseVibration);
    EXPECT_EQ(world.prefs().GetInt("UseVibration"), 0);
    // Goes to the broker directly, so only the storing is checked and not the toggle's wiring.
    // With no age stored, the Ads toggle is hidden here.
    broker().SetAdPersonalization(true);
    EXPECT_EQ(world.prefs().GetInt("UsePersonalizedAds"), 1);
}

TEST_F(SettingsTest, TheLevelIsPausedExactlyWhileTheScreenIsShown) {
    // Starting hidden gives the baseline: loading alone must not pause the level. Showing and
    // hiding then have to flip the flag both ways, although the Level object itself stays inactive
    // throughout.
    Load(false);
    EXPECT_FALSE(screen().GetIsVisible());
    EXPECT_FALSE(levelPaused());
    Settings().SetActive(true);
    EXPECT_TRUE(screen().GetIsVisible());
    EXPECT_TRUE(levelPaused());
    Settings().SetActive(false);
    EXPECT_FALSE(screen().GetIsVisible());
    EXPECT_FALSE(levelPaused());
}

struct ToggleCase {
    bool defaultValue;
    int stored;  // -1: nothing stored
    bool on;
    // GoogleTest finds this friend through the argument's type and uses it to describe the case in
    // failure messages.
    friend void PrintTo(const ToggleCase& c, std::ostream* out) {
        *out << "default " << (c.defaultValue ? "on" : "off") << ", stored "
             << (c.stored < 0 ? "nothing" : std::to_string(c.stored)) << ", expected "
             << (c.on ? "on" : "off");
    }
};

class RestoredToggle : public testing::TestWithParam<ToggleCase> {};

TEST_P(RestoredToggle, IsOnExactlyWhenTheKeyReadsOne) {
    const ToggleCase& c = GetParam();
    gametest::GameWorld world;
    // A negative value writes nothing, so the key is truly absent and the default has to decide.
    if (c.stored >= 0) {
        world.prefs().SetInt("SomeChoice", c.stored);
    }
    // The toggle is placed in the opposite of the expected state, so the test cannot pass unless
    // the controller sets it. The case {true, -1, true}, for example, starts with IsOn false.
    world.Load(std::string(R"({"objects": [{"name": "T", "components": [
        {"type": "Toggle", "IsOn": )") +
               (c.on ? "false" : "true") + R"(},
        {"type": "DefaultStateController", "DataId": "SomeChoice", "DefaultValue": )" +
               (c.defaultValue ? "true" : "false") + "}]}]}");
    EXPECT_EQ(world.Get<platform::Toggle>("T").IsOn, c.on);
}

// The last case separates "equals one" from "is not zero": a stored 2 gives off even though the
// default is on.
INSTANTIATE_TEST_SUITE_P(Keys, RestoredToggle,
                         testing::Values(ToggleCase{true, -1, true}, ToggleCase{true, 0, false},
                                         ToggleCase{false, -1, false}, ToggleCase{false, 1, true},
                                         ToggleCase{true, 2, false}),
                         [](const testing::TestParamInfo<ToggleCase>& tested) {
                             // Test names may hold only letters, digits and underscores, so -1
                             // becomes "NothingStored" and no minus sign gets in. The names must
                             // also differ: {true, 2, false} becomes "DefaultOnStored2".
                             const ToggleCase& c = tested.param;
                             return std::string(c.defaultValue ? "DefaultOn" : "DefaultOff") +
                                    (c.stored < 0 ? "NothingStored"
                                                  : "Stored" + std::to_string(c.stored));
                         });

}  // namespace

namespace {

// The level flow on a root of its own goes first when the scene is replaced; the shown settings
// screen must not reach for it afterwards (the sanitizer build catches the dangling call).
TEST(SettingsScreenTeardown, ReplacingTheSceneLeavesTheGoneLevelFlowAlone) {
    gametest::GameWorld world{AddStandIns};
    world.Load(R"({"objects": [
        {"name": "Level", "components": [{"type": "StandInLevel"}]},
        {"name": "Settings", "components": [{"type": "SettingsController",
            "LevelController": "Level"}]}]})");
    // Confirms that the screen was shown and had paused the level, so that hiding it during the
    // teardown would have a level to unpause.
    EXPECT_TRUE(world.Get<StandInLevel>("Level").paused);
    // The file's name has to match the "empty" passed to LoadSceneNow. With no objects in it, the
    // load does little beyond removing the old scene.
    world.Write("scenes/empty.json", R"({"objects": []})");
    std::string error;
    EXPECT_TRUE(world.runtime().LoadSceneNow("empty", &error)) << error;
}

}  // namespace
