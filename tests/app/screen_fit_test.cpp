// Every screen and overlay of both games and the gate, in the four languages, at a small phone,
// the reference, a tall phone and a tablet: each text fits its rectangle and is big enough, no
// two texts overlap, controls stay on the screen and clear of the banner, and every text stands
// out from what is drawn behind it. The scenes load once; languages and sizes change in place.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "memory/play/level_controller.h"
#include "merge/game_controller_tovik.h"
#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "platform/loop/driver.h"
#include "platform/ui/button.h"
#include "platform/ui/contrast_audit.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/layout_audit.h"
#include "platform/ui/renderer.h"
#include "registry/register_all.h"
#include "shared/language_broker.h"

namespace {

struct Size {
    int w, h;
};
constexpr Size kSizes[] = {{720, 1280}, {1080, 1920}, {1080, 2400}, {1536, 2048}};
// Contrast is read from the pixels at one shape; it does not change with the size.
constexpr Size kDrawnSize = {1080, 1920};
// As the language list shows them, and as the cases are named.
struct Language {
    const char* shown;
    const char* name;
    friend void PrintTo(const Language& l, std::ostream* out) { *out << l.name; }
};
constexpr Language kLanguages[] = {
    {"English", "English"}, {"Deutsch", "German"}, {"Français", "French"}, {"Română", "Romanian"}};

class Walk {
  public:
    // An adult by default: the games show the advertising choice; a minor sees a notice instead.
    Walk(const char* scene, const char* root, int age = 30)
        : runtime_(AllComponents(), Options()), driver_(runtime_, DriverOptions()), root_(root) {
        platform::log::SetEchoToStderr(false);
        runtime_.prefs().DeleteAll();
        runtime_.prefs().SetInt("PlayerAge", age);
        std::string error;
        loaded_ = runtime_.LoadSceneNow(scene, &error);
        EXPECT_TRUE(loaded_) << error;
        Seconds(0.5);
    }
    ~Walk() { runtime_.prefs().DeleteAll(); }

    bool loaded() const { return loaded_; }
    platform::Runtime& runtime() { return runtime_; }

    void Seconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            driver_.RunFrame(1.0 / 60.0);
        }
    }
    platform::Object& Find(std::string_view path) {
        platform::Object* found = runtime_.FindObject(path);
        if (found == nullptr) {
            throw std::runtime_error("no object at " + std::string(path));
        }
        return *found;
    }
    void Press(std::string_view path, double settle = 0.6) {
        Find(path).GetComponent<platform::Button>()->Press();
        Seconds(settle);
    }
    void Language(const char* label) {
        Find(root_).GetComponent<LanguageBroker>()->ChangeLanguage(label);
        language_ = label;
        Seconds(0.1);
    }

    // Checks what shows now at every size; faults go to the list, named by where they were seen.
    void Check(const std::string& state) {
        platform::LayoutAuditOptions options;
        options.banner = runtime_.FindObject("banner-ad/View");
        if (options.banner == nullptr) {
            options.banner = runtime_.FindObject("Banner Ad/View");
        }
        // Layout depends on the screen's size alone, so the other shapes are laid out without a
        // drawing surface of their size; the drawn one keeps its textures from state to state.
        for (const Size& size : kSizes) {
            driver_.ui().SetScreen(size.w, size.h, SDL_Rect{0, 0, size.w, size.h});
            Note(state, size, platform::AuditLayout(driver_.ui(), options));
        }
        driver_.ui().SetScreen(kDrawnSize.w, kDrawnSize.h,
                               SDL_Rect{0, 0, kDrawnSize.w, kDrawnSize.h});
        Note(state, kDrawnSize, platform::AuditContrast(*driver_.renderer(), driver_.ui()));
    }

    const std::vector<std::string>& faults() const { return faults_; }

  private:
    static platform::RuntimeOptions Options() {
        platform::RuntimeOptions options;
        options.assetRoot = HALVORN_SOURCE_ASSETS;
        options.clockStartMs = 1234;
        return options;
    }
    static platform::DriverOptions DriverOptions() {
        platform::DriverOptions options;
        options.screen.width = kDrawnSize.w;
        options.screen.height = kDrawnSize.h;
        return options;
    }
    void Note(const std::string& state, Size size, const std::vector<std::string>& found) {
        for (const std::string& fault : found) {
            std::ostringstream line;
            line << language_ << " " << size.w << "x" << size.h << " " << state << ": " << fault;
            faults_.push_back(line.str());
        }
    }

    platform::Runtime runtime_;
    platform::Driver driver_;
    std::string root_;
    std::string language_ = "English";
    std::vector<std::string> faults_;
    bool loaded_ = false;
};

std::string Listed(const std::vector<std::string>& faults) {
    std::string out;
    for (const std::string& f : faults) {
        out += f + "\n";
    }
    return out;
}

// The settings overlay with its language list open, then closed again.
void SettingsWithLanguageList(Walk& walk, const std::string& screen, const std::string& state) {
    walk.Check(state + " settings");
    auto* list = walk.Find(screen + "/Panel/Language/Dropdown").GetComponent<platform::Dropdown>();
    list->Show();
    walk.Seconds(0.5);
    walk.Check(state + " settings, language list");
    list->Hide();
    walk.Seconds(0.3);
}

// One walk per language, so the walks run side by side and each stays short.
class ScreenFitIn : public ::testing::TestWithParam<Language> {};

TEST_P(ScreenFitIn, MemoryGame) {
    Walk walk("memory", "Memory");
    ASSERT_TRUE(walk.loaded());
    const std::string screens = "Memory/Screens/";
    for (const char* language : {GetParam().shown}) {
        walk.Language(language);
        walk.Check("title");
        walk.Press(screens + "MainScreen/Settings");
        SettingsWithLanguageList(walk, screens + "SettingsScreen", "title");
        walk.Press(screens + "SettingsScreen/Panel/Close");
        walk.Press(screens + "MainScreen/Records", 2.5);
        walk.Check("records");
        walk.Press(screens + "StatisticsScreen/Reset");
        walk.Check("erase the records?");
        walk.Press(screens + "StatisticsScreen/Confirm/Box/No");
        walk.Press(screens + "StatisticsScreen/Back");
        walk.Press(screens + "MainScreen/Guide");
        for (const char* page : {"Easy", "Normal", "Hard"}) {
            walk.Press(screens + "TutorialScreen/Tabs/" + page);
            walk.Check(std::string("guide ") + page);
        }
        walk.Press(screens + "TutorialScreen/Back");
        walk.Press(screens + "MainScreen/Achievements");
        walk.Check("achievements");
        walk.Press(screens + "AchievementsScreen/Footer/Back");
        for (const char* mode : {"Easy", "Normal", "Hard"}) {
            walk.Press(screens + "MainScreen/" + mode, 2.5);
            walk.Check(std::string("play ") + mode);
            if (std::string_view(mode) == "Hard") {
                // The clock runs out: the end screen after a loss.
                walk.Find(screens + "LevelScreen").GetComponent<LevelController>()->CountDown = 1;
                walk.Seconds(2.5);
                walk.Check("end after a loss");
            } else {
                walk.Press(screens + "LevelScreen/GiveUp", 4);
                walk.Check(std::string("end after ") + mode);
            }
            walk.Press(screens + "EndGameScreen/Buttons/Menu");
        }
        walk.Press(screens + "MainScreen/Easy", 1);
        walk.Press(screens + "LevelScreen/Settings");
        walk.Check("play settings");
        walk.Press(screens + "SettingsScreen/Panel/Close");
        walk.Press(screens + "LevelScreen/GiveUp", 0.5);
        walk.Press(screens + "EndGameScreen/Buttons/Menu");
    }
    EXPECT_TRUE(walk.faults().empty()) << Listed(walk.faults());
}

TEST_P(ScreenFitIn, MergeGame) {
    Walk walk("merge", "Merge");
    ASSERT_TRUE(walk.loaded());
    const std::string screens = "Merge/Screens/";
    for (const char* language : {GetParam().shown}) {
        walk.Language(language);
        walk.Check("title");
        walk.Press(screens + "MainScreen/Settings");
        SettingsWithLanguageList(walk, screens + "SettingsScreen", "title");
        walk.Press(screens + "SettingsScreen/Panel/Erase");
        walk.Check("erase the records?");
        walk.Press(screens + "SettingsScreen/Confirm/Box/No");
        walk.Press(screens + "SettingsScreen/Panel/Close");
        walk.Press(screens + "MainScreen/Records");
        walk.Check("records");
        walk.Press(screens + "StatisticsScreen/Back");
        walk.Press(screens + "MainScreen/HowToPlay");
        walk.Check("how to play");
        walk.Press(screens + "TutorialScreen/Back");
        walk.Press(screens + "MainScreen/Achievements");
        walk.Check("achievements");
        walk.Press(screens + "AchievementsScreen/Footer/Back");
        walk.Press(screens + "MainScreen/Play");
        walk.Check("play");
        walk.Find(screens + "LevelScreen").GetComponent<GameControllerTovik>()->EndGame();
        walk.Seconds(4);
        walk.Check("end");
        walk.Press(screens + "EndGameScreen/Buttons/Menu");
    }
    EXPECT_TRUE(walk.faults().empty()) << Listed(walk.faults());
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenFitIn, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& language) {
                             return std::string(language.param.name);
                         });

// A minor's settings say why the advertising choice is not theirs to make.
TEST(ScreenFit, SettingsOfAMinor) {
    for (const auto& [scene, root] : {std::pair{"memory", "Memory"}, std::pair{"merge", "Merge"}}) {
        Walk walk(scene, root, 12);
        ASSERT_TRUE(walk.loaded());
        const std::string screens = std::string(root) + "/Screens/";
        for (const Language& language : kLanguages) {
            walk.Language(language.shown);
            walk.Press(screens + "MainScreen/Settings");
            walk.Check(std::string(scene) + " settings");
            walk.Press(screens + "SettingsScreen/Panel/Close");
        }
        EXPECT_TRUE(walk.faults().empty()) << Listed(walk.faults());
    }
}

TEST(ScreenFit, Gate) {
    for (const Language& language : kLanguages) {
        Walk walk("gate", "Gate");
        ASSERT_TRUE(walk.loaded());
        walk.Language(language.shown);
        walk.Seconds(3);
        walk.Check("form");
        EXPECT_TRUE(walk.faults().empty()) << Listed(walk.faults());
    }
}

}  // namespace
