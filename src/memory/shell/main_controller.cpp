/*
 * Runs the shell around the game: the open screen, the music and effect sources, the padding that
 * keeps screens clear of the banner, and the backdrop. Awake applies the stored volumes, then
 * Start pads the screens, starts the title music and looks up the controllers that sit on the
 * screens. StartGame ties the parts together by switching the music, opening the level screen and
 * handing the mode round before the level begins. ToggleScreen and CloseAllScreens share the
 * ActiveScreen record, while the settings screen is shown and hidden without it.
 */
#include "memory/shell/main_controller.h"

#include "frame/banner_padder.h"
#include "memory/play/level_controller.h"
#include "memory/play/main_screen_controller.h"
#include "memory/shell/end_game_controller.h"
#include "memory/shell/statistics_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "platform/input/input_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"
#include "shared/preference_keys.h"
#include "shared/screen_switching.h"

namespace {
// Canvas units the banner takes at the reference scale.
constexpr float kBannerHeight = 25.0f;

// Gives null for a null holder, so callers need one check to cover both an unset screen and a
// missing component.
template <class T>
T* ComponentOn(platform::Object* holder) {
    return holder != nullptr ? holder->GetComponent<T>() : nullptr;
}
}  // namespace

void MainController::BackgroundStates::Describe(platform::RecordBuilder<BackgroundStates>& r) {
    r.Field("defaultBackground", &BackgroundStates::defaultBackground);
    r.Field("defaultDecor", &BackgroundStates::defaultDecor);
    r.Field("easyBackground", &BackgroundStates::easyBackground);
    r.Field("easyDecor", &BackgroundStates::easyDecor);
    r.Field("normalBackground", &BackgroundStates::normalBackground);
    r.Field("normalDecor", &BackgroundStates::normalDecor);
    r.Field("hardBackground", &BackgroundStates::hardBackground);
    r.Field("hardDecor", &BackgroundStates::hardDecor);
}

// The compiler checks the member pointers here but not the strings, so a renamed member keeps its
// registered name until the string is changed too.
void MainController::Describe(platform::ClassBuilder<MainController>& c) {
    c.Field("Backgrounds", &MainController::Backgrounds);
    c.Field("GameBackground", &MainController::GameBackground);
    c.Field("MainScreen", &MainController::MainScreen);
    c.Field("TutorialScreen", &MainController::TutorialScreen);
    c.Field("LevelScreen", &MainController::LevelScreen);
    c.Field("SettingsScreen", &MainController::SettingsScreen);
    c.Field("EndGameScreen", &MainController::EndGameScreen);
    c.Field("StatisticsScreen", &MainController::StatisticsScreen);
    c.Field("AchievementsScreen", &MainController::AchievementsScreen);
    c.Field("AchievementsBoard", &MainController::AchievementsBoard);
    c.Field("MusicSource", &MainController::MusicSource);
    c.Field("SFXSource", &MainController::SFXSource);
    c.Field("MainRecorsButton", &MainController::MainRecorsButton);
    c.Field("EndRecordsButton", &MainController::EndRecordsButton);
    c.Field("TitleAudio", &MainController::TitleAudio);
    c.Field("LevelAudio", &MainController::LevelAudio);
    c.Field("VictoryAudio", &MainController::VictoryAudio);
    c.Field("LossAudio", &MainController::LossAudio);
    c.Field("StatisticsController", &MainController::StatisticsController);
    c.Field("ActiveScreen", &MainController::ActiveScreen);
    c.Field("LevelController", &MainController::LevelController);
    c.Field("EndGameController", &MainController::EndGameController);
    c.Field("MainScreenController", &MainController::MainScreenController);
    c.Field("BannerGhost", &MainController::BannerGhost);
    c.Operation("SetMusicVolume", &MainController::SetMusicVolume);
    c.Operation("SetSFXVolume", &MainController::SetSFXVolume);
    c.Operation("MusicChanger", &MainController::MusicChanger);
    c.Operation("SetBannerHeight", &MainController::SetBannerHeight);
    c.Operation("PlaySFX", &MainController::PlaySFX);
    c.Operation("ToggleScreen", &MainController::ToggleScreen);
    c.Operation("StartGame", &MainController::StartGame);
    c.Operation("CloseAllScreens", &MainController::CloseAllScreens);
    c.Operation("ToggleSettings", &MainController::ToggleSettings);
    c.Operation("ResetStats", &MainController::ResetStats);
    c.Operation("SetBackground", &MainController::SetBackground);
}

void MainController::Awake() {
    // One finger at a time: a second touch must not turn a third card while two are judged.
    if (platform::InputSystem* input = platform::InputSystem::Of(runtime())) {
        input->SetMultiTouchEnabled(false);
    }
    // A volume that was never saved falls back to kDefaultVolume.
    const auto& prefs = runtime().prefs();
    SetMusicVolume(prefs.GetFloat(PreferenceKeys::kMusicVolume, PreferenceKeys::kDefaultVolume));
    SetSFXVolume(prefs.GetFloat(PreferenceKeys::kSFXVolume, PreferenceKeys::kDefaultVolume));
}

void MainController::Start() {
    SetBannerHeight();
    MusicChanger("title");
    // The leading :: is needed because fields of the same name hide the global classes inside this
    // class. A screen that is unset or lacks its controller leaves the field null, which is why
    // StartGame checks EndGameController.
    MainScreenController = ComponentOn<::MainScreenController>(MainScreen);
    LevelController = ComponentOn<::LevelController>(LevelScreen);
    EndGameController = ComponentOn<::EndGameController>(EndGameScreen);
    StatisticsController = ComponentOn<::StatisticsController>(StatisticsScreen);
}

// Changes the source only; the value is not written to preferences here, and Awake reads it from
// there.
void MainController::SetMusicVolume(float value) {
    if (MusicSource != nullptr) {
        MusicSource->SetVolume(value);
    }
}

void MainController::SetSFXVolume(float value) {
    if (SFXSource != nullptr) {
        SFXSource->SetVolume(value);
    }
}

// "level" and "title" loop, "victory" and "loss" play once, and any other string stops the music
// and drops the clip.
void MainController::MusicChanger(std::string type) {
    if (MusicSource == nullptr) {
        return;
    }
    const platform::SoundClip* piece = nullptr;
    bool loop = false;
    if (type == "level") {
        piece = LevelAudio;
        loop = true;
    } else if (type == "title") {
        piece = TitleAudio;
        loop = true;
    } else if (type == "victory") {
        piece = VictoryAudio;
    } else if (type == "loss") {
        piece = LossAudio;
    } else {
        MusicSource->Stop();
        MusicSource->Clip = nullptr;
        return;
    }
    MusicSource->Clip = piece;
    // Set on every change, so that a victory or loss piece does not inherit looping from the piece
    // before it.
    MusicSource->Loop = loop;
    MusicSource->Play();
}

float MainController::CanvasScaleOf(platform::Object* holder) {
    auto* canvas = ComponentOn<platform::Canvas>(holder);
    platform::UiSystem* ui = platform::UiSystem::Of(runtime());
    if (canvas == nullptr || ui == nullptr) {
        // A scale of 1 is neutral, so SetBannerHeight can still compute an offset without a canvas
        // or UI system.
        return 1.0f;
    }
    return canvas->ScaleFactorFor(ui->viewportSize());
}

void MainController::SetBannerHeight() {
    const float own = CanvasScaleOf(&object());
    // The banner's height is scaled by its own canvas, then divided by this canvas's scale to get
    // units the screens can use. With a ghost scale of 2 and an own scale of 1.25, the offset is 2
    // * 25 / 1.25 = 40. An own scale of 0 is replaced by 1 to avoid dividing by zero.
    const float offset = CanvasScaleOf(BannerGhost) * kBannerHeight / (own != 0 ? own : 1.0f);
    for (platform::Object* screen : {MainScreen, LevelScreen, SettingsScreen, EndGameScreen,
                                     StatisticsScreen, TutorialScreen, AchievementsScreen}) {
        if (auto* padder = ComponentOn<BannerPadder>(screen)) {
            padder->AdjustPadding(offset);
        }
    }
}

void MainController::PlaySFX(const platform::SoundClip* audio) {
    if (SFXSource != nullptr && audio != nullptr) {
        SFXSource->PlayOneShot(audio);
    }
}

void MainController::ToggleScreen(platform::Object* Screen) {
    ToggleActiveScreen(ActiveScreen, Screen);
}

void MainController::CloseAllScreens() {
    CloseActiveScreen(ActiveScreen);
}

void MainController::StartGame(std::string mode) {
    MusicChanger("level");
    ToggleScreen(LevelScreen);
    if (LevelScreen != nullptr) {
        // Messages are matched by name at run time, so renaming the receiving method without this
        // string goes unnoticed by the compiler.
        LevelScreen->SendMessage("SetMode", mode);
    }
    if (EndGameController != nullptr) {
        // Has to come before play starts, since the end screen notes here which trophy the mode
        // already holds.
        EndGameController->SetCurrentMode(mode);
    }
    if (LevelScreen != nullptr) {
        // Sent last, so the level is set up only after the mode has been handed over.
        LevelScreen->SendMessage("InitLevel", 1);
    }
}

// Leaves ActiveScreen alone, so the screen on record stays the same while settings come and go.
void MainController::ToggleSettings(bool state) {
    if (SettingsScreen != nullptr) {
        SettingsScreen->SetActive(state);
    }
}

void MainController::ResetStats() {
    // Clears the whole store, including the volumes Awake reads; the audio sources keep their
    // present volume for now.
    runtime().prefs().DeleteAll();
    // The panel must be reset explicitly: its own refresh skips modes without records and would
    // leave the old figures showing.
    if (auto* stats = ComponentOn<::StatisticsController>(StatisticsScreen)) {
        stats->ResetStats();
    }
}

void MainController::SetBackground(std::string type) {
    // Any type other than the three modes keeps this picture and shows no decor.
    const platform::Picture* picture = Backgrounds.defaultBackground;
    int decor = 0;  // which decor child is shown: 1 easy, 2 normal, 3 hard, 0 none
    if (type == "easy") {
        picture = Backgrounds.easyBackground;
        decor = 1;
    } else if (type == "normal") {
        picture = Backgrounds.normalBackground;
        decor = 2;
    } else if (type == "hard") {
        picture = Backgrounds.hardBackground;
        decor = 3;
    }
    if (GameBackground == nullptr) {
        return;
    }
    if (platform::Object* back = GameBackground->child(0)) {
        if (auto* image = back->GetComponent<platform::Image>()) {
            image->SetPicture(picture);
        }
    }
    // Child 0 is the backdrop and children 1 to 3 are the decors. For "normal", decor is 2, so
    // child 2 is shown and 1 and 3 are hidden; a decor of 0 matches none and hides all three.
    for (int i = 1; i <= 3; ++i) {
        if (platform::Object* child = GameBackground->child(static_cast<size_t>(i))) {
            child->SetActive(i == decor);
        }
    }
}
