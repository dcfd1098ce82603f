// What the back key (Escape) and Enter do on every screen of both games and on the gate, played
// on the shipped scenes through the player's own input path: taps on the buttons that lead to a
// screen, then the keys. docs/back-key.md is the same map in words.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "merge/game_controller_tovik.h"
#include "platform/core/binding.h"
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

// One case of the map: the scene is loaded, the steps are performed, the keys are pressed in
// order, and the outcome is compared. When quits is true the shown and hidden lists are not looked
// at, so such a row leaves both empty.
struct Row {
    const char* scene;
    // What leads to the screen: a path is tapped; "wait S" lets S seconds pass; "call PATH
    // CLASS OPERATION [TEXT]" calls an operation as a bound control would.
    std::vector<std::string> steps;
    std::vector<std::string> keys;  // "escape", "enter"
    // Each of these must exist and be active together with its parents; a missing one fails the
    // row.
    std::vector<std::string> shown;
    std::vector<std::string> hidden;  // or not there at all
    bool quits = false;
};

// A fresh fixture serves each row, with its own store, runtime and driver, so a row cannot start
// on a screen that another row opened.
class BackKeyMap : public ::testing::TestWithParam<Row> {
  protected:
    // Builds the store, then the runtime that uses it, then the driver that runs the runtime. The
    // scene is loaded last, since loading goes through the finished runtime. It returns void
    // because ASSERT_TRUE compiles only in such functions.
    void Open(const std::string& scene) {
        // This state is static, so it outlives a runtime and has to be reset by hand between rows
        // run in one process.
        GameControllerTovik::ResetMoveState();
        prefs_ = platform::Preferences::OpenInMemory();
        platform::RuntimeOptions options;
        options.assetRoot = HALVORN_SOURCE_ASSETS;
        runtime_ = std::make_unique<platform::Runtime>(AllComponents(), options);
        runtime_->SetPreferences(prefs_.get());
        platform::DriverOptions driverOptions;
        driverOptions.screen.headless = true;
        driverOptions.screen.width = 1080;
        driverOptions.screen.height = 1920;
        driverOptions.drawing = false;
        driver_ = std::make_unique<platform::Driver>(*runtime_, driverOptions);
        std::string error;
        ASSERT_TRUE(runtime_->LoadSceneNow(scene, &error)) << error;
        Frames(2);
    }
    // The driver was built on a reference to the runtime, so it has to go first. The store is left
    // to the fixture's destructor, after the runtime that was given a plain pointer to it.
    void TearDown() override {
        driver_.reset();
        runtime_.reset();
        platform::log::TakeRecent();
    }
    // Time moves by a fixed sixtieth of a second a frame, whatever the real clock says. The loop
    // stops as soon as a quit is requested, so later waits and keys run no further frames.
    void Frames(int n) {
        for (int i = 0; i < n && !runtime_->quitRequested(); ++i) {
            driver_->RunFrame(1.0 / 60.0);
        }
    }
    // Throws instead of returning null, which GoogleTest reports as a failure of the row naming
    // the path. Hidden paths are not looked up here, because for them absence is a valid result.
    platform::Object& Find(const std::string& path) {
        platform::Object* found = runtime_->FindObject(path);
        if (found == nullptr) {
            throw std::runtime_error("nothing at " + path);
        }
        return *found;
    }
    void Step(const std::string& step) {
        std::istringstream words(step);
        std::string first;
        words >> first;
        if (first == "wait") {
            double seconds = 0;
            words >> seconds;
            // Seconds become whole frames, with a fraction cut off: "wait 4" runs 240 frames.
            Frames(static_cast<int>(seconds * 60));
            return;
        }
        if (first == "call") {
            std::string path, component, operation, argument;
            // Words are split at white space, so a path cannot contain a space. "call
            // Gate/Form/Panel/AgeSlider Slider SetValue 35" fills all four, while the EndGame step
            // leaves argument empty and the binding keeps its default.
            words >> path >> component >> operation >> argument;
            platform::Binding binding;
            binding.target = &Find(path);
            binding.component = component;
            binding.operation = operation;
            if (!argument.empty()) {
                // The argument is passed as a number; std::stof throws on a word that does not
                // begin with one.
                binding.argument = std::stof(argument);
            }
            binding.Invoke();
            Frames(2);
            return;
        }
        // The tap is aimed at a position on the screen, so the layout must be current before the
        // centre is read; an earlier step may have opened another screen.
        driver_->ui().RefreshLayout();
        const auto pixel =
            driver_->ui().CentrePixel(*Find(first).GetComponent<platform::RectTransform>());
        ASSERT_TRUE(pixel) << first;
        // Both ends of the touch are injected at one pixel before the next frame runs, so the
        // finger neither moves nor rests between them.
        driver_->input().InjectTouchBegan(0, *pixel);
        driver_->input().InjectTouchEnded(0, *pixel);
        Frames(3);
    }
    // Anything but "enter" is sent as Escape. The frames that follow let the key take effect
    // before the next key or the checks.
    void Key(const std::string& key) {
        driver_->input().InjectKey(key == "enter" ? platform::Key::Enter : platform::Key::Escape);
        Frames(3);
    }

    // Members are destroyed in reverse order, so the store, declared first, outlives the other
    // two.
    std::unique_ptr<platform::Preferences> prefs_;
    std::unique_ptr<platform::Runtime> runtime_;
    std::unique_ptr<platform::Driver> driver_;
};

TEST_P(BackKeyMap, TheKeysLeadWhereTheMapSays) {
    const Row& row = GetParam();
    Open(row.scene);
    for (const std::string& step : row.steps) {
        Step(step);
    }
    for (const std::string& key : row.keys) {
        Key(key);
    }
    // Checked for every row, so a key that quits by surprise fails a row that expects a screen.
    // Where quitting is expected, the frames have stopped and no screen is compared.
    EXPECT_EQ(runtime_->quitRequested(), row.quits);
    if (row.quits) {
        return;
    }
    for (const std::string& path : row.shown) {
        EXPECT_TRUE(Find(path).activeInHierarchy()) << path << " should be shown";
    }
    for (const std::string& path : row.hidden) {
        // Looked up directly rather than through Find, so that a null result counts as hidden.
        const platform::Object* object = runtime_->FindObject(path);
        EXPECT_FALSE(object != nullptr && object->activeInHierarchy())
            << path << " should be hidden";
    }
}

constexpr const char* kMemory = "Memory/Screens/";
constexpr const char* kMerge = "Merge/Screens/";

// M("LevelScreen/GiveUp") gives "Memory/Screens/LevelScreen/GiveUp". The quit dialogs lie outside
// Screens and are written out in full.
std::string M(const char* screen) {
    return std::string(kMemory) + screen;
}
std::string T(const char* screen) {
    return std::string(kMerge) + screen;
}

// A row that leaves out the last value expects no quit. The first three rows of each game belong
// together: one Escape opens the dialog over the main screen, a second closes it, and Enter
// instead of the second quits.
const Row kRows[] = {
    // The memory game.
    {"memory", {}, {"escape"}, {"Memory/QuitDialog", M("MainScreen")}, {}},
    {"memory", {}, {"escape", "escape"}, {M("MainScreen")}, {"Memory/QuitDialog"}},
    {"memory", {}, {"escape", "enter"}, {}, {}, true},
    {"memory", {M("MainScreen/Records")}, {"escape"}, {M("MainScreen")}, {M("StatisticsScreen")}},
    {"memory", {M("MainScreen/Guide")}, {"escape"}, {M("MainScreen")}, {M("TutorialScreen")}},
    {"memory",
     {M("MainScreen/Achievements")},
     {"escape"},
     {M("MainScreen")},
     {M("AchievementsScreen")}},
    {"memory",
     {M("MainScreen/Settings")},
     {"escape"},
     {M("MainScreen")},
     {M("SettingsScreen"), "Memory/QuitDialog"}},
    {"memory",
     {M("MainScreen/Records"), M("StatisticsScreen/Reset")},
     {"escape"},
     {M("StatisticsScreen")},
     {M("StatisticsScreen/Confirm")}},
    {"memory",
     {M("MainScreen/Records"), M("StatisticsScreen/Reset"), M("StatisticsScreen/Confirm/Box/No")},
     {"escape"},
     {M("MainScreen")},
     {M("StatisticsScreen")}},
    {"memory", {M("MainScreen/Easy")}, {"escape"}, {M("EndGameScreen")}, {M("LevelScreen")}},
    {"memory",
     {M("MainScreen/Hard"), M("LevelScreen/Settings")},
     {"escape"},
     {M("LevelScreen")},
     {M("SettingsScreen")}},
    {"memory",
     {M("MainScreen/Normal"), M("LevelScreen/GiveUp"), "wait 4"},
     {"escape"},
     {M("MainScreen")},
     {M("EndGameScreen")}},
    // The merge game.
    {"merge", {}, {"escape"}, {"Merge/QuitDialog", T("MainScreen")}, {}},
    {"merge", {}, {"escape", "escape"}, {T("MainScreen")}, {"Merge/QuitDialog"}},
    {"merge", {}, {"escape", "enter"}, {}, {}, true},
    {"merge", {T("MainScreen/Records")}, {"escape"}, {T("MainScreen")}, {T("StatisticsScreen")}},
    {"merge", {T("MainScreen/HowToPlay")}, {"escape"}, {T("MainScreen")}, {T("TutorialScreen")}},
    {"merge",
     {T("MainScreen/Achievements")},
     {"escape"},
     {T("MainScreen")},
     {T("AchievementsScreen")}},
    {"merge",
     {T("MainScreen/Settings")},
     {"escape"},
     {T("MainScreen")},
     {T("SettingsScreen"), "Merge/QuitDialog"}},
    {"merge",
     {T("MainScreen/Settings"), T("SettingsScreen/Panel/Erase")},
     {"escape"},
     {T("SettingsScreen")},
     {T("SettingsScreen/Confirm")}},
    {"merge", {T("MainScreen/Play")}, {"escape"}, {T("MainScreen")}, {T("LevelScreen")}},
    {"merge",
     {T("MainScreen/Play"), "call Merge MainControllerTovik EndGame", "wait 4"},
     {"escape"},
     {T("MainScreen")},
     {T("EndGameScreen")}},
    // The gate: Escape quits; Enter presses Continue once it can be pressed.
    {"gate", {}, {"escape"}, {}, {}, true},
    {"gate", {}, {"enter"}, {"Gate/Form"}, {"Loading"}},
    {"gate",
     {"call Gate/Form/Panel/AgeSlider Slider SetValue 35", "Gate/Form/Panel/Terms/Box",
      "Gate/Form/Panel/Privacy/Box"},
     {"enter"},
     {"Loading"},
     {}},
};

INSTANTIATE_TEST_SUITE_P(EveryScreen, BackKeyMap, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& param) {
                             // The scene alone would repeat, and GoogleTest needs unique names, so
                             // the row's index is added: the first row is memory_0 and the first
                             // merge row merge_12. A row inserted in the middle renames those
                             // after it.
                             return std::string(param.param.scene) + "_" +
                                    std::to_string(param.index);
                         });

}  // namespace
