// Erasing the store cannot be undone: in both games every control that erases it asks first, in
// the player's language, and only the dialog's default answer erases.

#include <fstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "platform/input/input_system.h"
#include "platform/loop/driver.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "registry/register_all.h"
#include "shared/language_broker.h"
#include "shared/languages.h"
#include "support/shipped_scene.h"

namespace {

// One row of the test table. `screen` is a full path from the scene's root, while `eraseControl`
// is relative to it.
struct Game {
    const char* scene;
    const char* shell;  // the shell's object and component
    const char* shellComponent;
    const char* opener;  // the shell's operation that shows the screen with the erase control
    const char* screen;
    const char* eraseControl;
    friend void PrintTo(const Game& g, std::ostream* out) { *out << g.scene; }
};

class EraseAsksFirst : public testsupport::ShippedSceneTest<Game> {
  protected:
    // The keys are written before the scene loads, so the game starts with them in its store. The
    // tests read them back to tell an untouched store from an erased one.
    EraseAsksFirst() {
        runtime.prefs().SetInt("PlayerAge", 30);
        runtime.prefs().SetInt("AgreedTOS", 1);
        runtime.prefs().SetInt("easy_totalEarnedXP", 120);
        Load(GetParam().scene);
    }
    // A finger on the middle of the object: whatever is drawn on top there gets it.
    void Tap(const std::string& path) {
        const auto* rect = Find(path).GetComponent<platform::RectTransform>();
        const platform::Vec2 pixel = *driver.ui().CentrePixel(*rect);
        driver.input().InjectTouchBegan(0, pixel);
        // The finger stays down for one frame before it lifts, so the press and the release are
        // never handled in the same frame.
        Frames(1);
        driver.input().InjectTouchEnded(0, pixel);
        Frames(2);
    }
    void OpenTheScreen() {
        const std::string opener = GetParam().opener;
        // The two openers take different arguments: ToggleScreen is given the screen object
        // itself, the other one a plain true.
        const platform::Value argument = opener == "ToggleScreen"
                                             ? platform::Value(&Find(GetParam().screen))
                                             : platform::Value(true);
        platform::Component* shell =
            Find(GetParam().shell).FindComponent(GetParam().shellComponent);
        // A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_TRUE(platform::CallOperation(*shell, opener, {&argument, 1}).ok());
        Frames(2);
    }
    std::string dialog() const { return std::string(GetParam().screen) + "/Confirm"; }
    bool Shown(const std::string& path) { return Find(path).activeInHierarchy(); }
};

TEST_P(EraseAsksFirst, TheControlAsksAndOnlyTheDefaultAnswerErases) {
    OpenTheScreen();
    const std::string control = std::string(GetParam().screen) + "/" + GetParam().eraseControl;
    ASSERT_TRUE(Shown(control));
    // The dialog has to start hidden, or the check after the tap would pass even if the tap did
    // nothing.
    EXPECT_FALSE(Shown(dialog()));

    Tap(control);
    EXPECT_TRUE(Shown(dialog()));
    EXPECT_EQ(runtime.prefs().GetInt("PlayerAge"), 30) << "asking erases nothing";
    Tap(dialog() + "/Box/No");
    EXPECT_FALSE(Shown(dialog()));
    EXPECT_EQ(runtime.prefs().GetInt("PlayerAge"), 30) << "cancelling erases nothing";
    EXPECT_EQ(runtime.prefs().GetInt("easy_totalEarnedXP"), 120);

    Tap(control);
    Tap(control);  // the dialog lies over the control: a second tap does not reach it
    EXPECT_TRUE(Shown(dialog()));
    Tap(dialog() + "/Box/Yes");
    EXPECT_FALSE(Shown(dialog()));
    // The keys must be gone, not merely set back to some starting value, so this asks for the key
    // and not for its number.
    for (const char* key : {"PlayerAge", "AgreedTOS", "easy_totalEarnedXP"}) {
        EXPECT_FALSE(runtime.prefs().HasKey(key)) << key << " erased with everything else";
    }
}

TEST_P(EraseAsksFirst, TheQuestionIsAskedInEachLanguage) {
    OpenTheScreen();
    auto* broker = Find(GetParam().shell).GetComponent<LanguageBroker>();
    ASSERT_NE(broker, nullptr);
    // Each path below the dialog is paired with its key in the language's table. A key missing
    // from the table makes `at` throw, which fails the test.
    const std::pair<const char*, const char*> shownTexts[] = {
        {"/Box/Question", "erase_all_title"},
        {"/Box/Message", "erase_all_message"},
        {"/Box/Yes/Label", "erase_all_confirm"},
        {"/Box/No/Label", "erase_all_cancel"}};
    for (const char* code : {"en_US", "de_DE", "fr_FR", "ro_RO"}) {
        std::ifstream file(std::string(HALVORN_SOURCE_ASSETS) + "/text/" + code + ".json");
        const nlohmann::json table = nlohmann::json::parse(file);
        // No frame runs between the change and the checks, and nothing here opens the dialog, so
        // its texts must be replaced within this call, even while it is hidden.
        broker->ChangeLanguage(std::string(Languages::LabelForCode(code)));
        for (const auto& [path, key] : shownTexts) {
            EXPECT_EQ(Find(dialog() + path).GetComponent<platform::Text>()->Content,
                      table.at(key).get<std::string>())
                << code << " " << path;
        }
    }
}

// No control of the scene reaches the erasing operation except as a dialog's default answer.
TEST_P(EraseAsksFirst, EveryControlThatErasesIsTheDefaultAnswerOfADialog) {
    // Walks the whole tree below the shell with an explicit stack. Nothing tests whether an object
    // is active, so hidden screens and closed dialogs are searched too.
    std::vector<platform::Object*> pending = {&Find(GetParam().shell)};
    int erasing = 0;
    while (!pending.empty()) {
        platform::Object* object = pending.back();
        pending.pop_back();
        for (size_t i = 0; i < object->childCount(); ++i) {
            pending.push_back(object->child(i));
        }
        for (platform::Button* button : object->GetComponents<platform::Button>()) {
            for (const platform::Binding& binding : button->OnClick) {
                if (binding.operation != "ResetStats") {
                    continue;
                }
                ++erasing;
                // The climb starts at the button's own object and stops at the nearest dialog
                // above it. Null means that the top was reached without finding one.
                const platform::Object* answers = object;
                while (answers != nullptr && answers->GetComponent<platform::Dialog>() == nullptr) {
                    answers = answers->parent();
                }
                ASSERT_NE(answers, nullptr) << object->Path() << " erases without asking";
                // Being inside a dialog is not enough: a cancel button bound to ResetStats would
                // fail here, because it is not the default one.
                EXPECT_EQ(answers->GetComponent<platform::Dialog>()->DefaultButton, button)
                    << object->Path();
            }
        }
    }
    // Without this the test would pass with nothing checked if no button were bound to ResetStats,
    // for instance after a rename.
    EXPECT_GE(erasing, 1) << "the scene can still be erased";
}

// In the merge row the control is Merge/Screens/SettingsScreen/Panel/Erase, but its dialog is
// Merge/Screens/SettingsScreen/Confirm, beside the panel and not inside it.
INSTANTIATE_TEST_SUITE_P(
    BothGames, EraseAsksFirst,
    testing::Values(Game{"memory", "Memory", "MainController", "ToggleScreen",
                         "Memory/Screens/StatisticsScreen", "Reset"},
                    Game{"merge", "Merge", "MainControllerTovik", "ToggleSettings",
                         "Merge/Screens/SettingsScreen", "Panel/Erase"}),
    [](const testing::TestParamInfo<Game>& row) { return std::string(row.param.scene); });

}  // namespace
