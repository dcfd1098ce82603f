/*
 * Drives the sound, screens, background and banner room of the merge scene from a handful of
 * operations. Awake applies the stored volumes, while Start pads the screens, begins the title
 * music and looks up three controllers. StartGame and EndGame each combine a change of music with
 * a change of screen, and both go through ActiveScreen, the record that ToggleScreen and
 * CloseAllScreens share. Screens, sources and clips may be unset, and the code here skips a
 * missing one instead of stopping. ResetStats empties the store first and then has the records
 * shown again.
 */
#include "merge/main_controller_tovik.h"

#include "frame/banner_padder.h"
#include "memory/play/level_controller.h"
#include "memory/play/main_screen_controller.h"
#include "memory/shell/end_game_controller.h"
#include "merge/mastery_card_controller_tovik.h"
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

// The banner's height in the ghost canvas's units.
constexpr float kBannerHeight = 25;

// Falls back to 1 when the holder, its canvas or the UI system is missing, or when the factor is
// not positive. SetBannerHeight divides by the result, so zero must not come out of here.
float ScaleOf(platform::Runtime& runtime, const platform::Object* holder) {
    const auto* canvas = holder != nullptr ? holder->GetComponent<platform::Canvas>() : nullptr;
    const platform::UiSystem* ui = platform::UiSystem::Of(runtime);
    if (canvas == nullptr || ui == nullptr) {
        return 1;
    }
    const float factor = canvas->ScaleFactorFor(ui->viewportSize());
    return factor > 0 ? factor : 1;
}

// Lets callers pass a source that was not set in the scene; the value goes on unclamped.
void Volume(platform::AudioSource* source, float value) {
    if (source != nullptr) {
        source->SetVolume(value);
    }
}

// A piece from its beginning; no piece silences the source.
void PlayPiece(platform::AudioSource* source, const platform::SoundClip* clip, bool loop) {
    if (source == nullptr) {
        return;
    }
    // Stopping comes first so that a source already playing starts the new piece from its
    // beginning. With a null clip this stop is what brings the silence, and Play is then skipped.
    source->Stop();
    source->Clip = clip;
    source->Loop = loop;
    if (clip != nullptr) {
        source->Play();
    }
}

}  // namespace

void MainControllerTovik::BackgroundStates::Describe(platform::RecordBuilder<BackgroundStates>& r) {
    r.Field("defaultBackground", &BackgroundStates::defaultBackground);
    r.Field("easyBackground", &BackgroundStates::easyBackground);
}

// These strings are the names by which operations can be called without knowing the class, as
// ResetStats below does with CallOperation. The compiler does not check such names, so changing
// one here means changing its callers too.
void MainControllerTovik::Describe(platform::ClassBuilder<MainControllerTovik>& c) {
    c.Field("Backgrounds", &MainControllerTovik::Backgrounds);
    c.Field("GameBackground", &MainControllerTovik::GameBackground);
    c.Field("MainScreen", &MainControllerTovik::MainScreen);
    c.Field("TutorialScreen", &MainControllerTovik::TutorialScreen);
    c.Field("LevelScreen", &MainControllerTovik::LevelScreen);
    c.Field("SettingsScreen", &MainControllerTovik::SettingsScreen);
    c.Field("EndGameScreen", &MainControllerTovik::EndGameScreen);
    c.Field("StatisticsScreen", &MainControllerTovik::StatisticsScreen);
    c.Field("AchievementsScreen", &MainControllerTovik::AchievementsScreen);
    c.Field("AchievementsBoard", &MainControllerTovik::AchievementsBoard);
    c.Field("AmbienceSource", &MainControllerTovik::AmbienceSource);
    c.Field("MusicSource", &MainControllerTovik::MusicSource);
    c.Field("SFXSource", &MainControllerTovik::SFXSource);
    c.Field("MainRecorsButton", &MainControllerTovik::MainRecorsButton);
    c.Field("EndRecordsButton", &MainControllerTovik::EndRecordsButton);
    c.Field("TitleAmbience", &MainControllerTovik::TitleAmbience);
    c.Field("TitleAudio", &MainControllerTovik::TitleAudio);
    c.Field("LevelAudio", &MainControllerTovik::LevelAudio);
    c.Field("VictoryAudio", &MainControllerTovik::VictoryAudio);
    c.Field("BannerGhost", &MainControllerTovik::BannerGhost);
    c.Field("ActiveScreen", &MainControllerTovik::ActiveScreen);
    c.Field("LevelController", &MainControllerTovik::LevelController);
    c.Field("EndGameController", &MainControllerTovik::EndGameController);
    c.Field("MainScreenController", &MainControllerTovik::MainScreenController);
    c.Operation("SetAmbienceVolume", &MainControllerTovik::SetAmbienceVolume);
    c.Operation("SetMusicVolume", &MainControllerTovik::SetMusicVolume);
    c.Operation("SetSFXVolume", &MainControllerTovik::SetSFXVolume);
    c.Operation("MusicChanger", &MainControllerTovik::MusicChanger);
    c.Operation("SetBannerHeight", &MainControllerTovik::SetBannerHeight);
    c.Operation("PlaySFX", &MainControllerTovik::PlaySFX);
    c.Operation("ToggleScreen", &MainControllerTovik::ToggleScreen);
    c.Operation("CloseAllScreens", &MainControllerTovik::CloseAllScreens);
    c.Operation("StartGame", &MainControllerTovik::StartGame);
    c.Operation("EndGame", &MainControllerTovik::EndGame);
    c.Operation("ToggleSettings", &MainControllerTovik::ToggleSettings);
    c.Operation("ResetStats", &MainControllerTovik::ResetStats);
    c.Operation("SetBackground", &MainControllerTovik::SetBackground);
}

void MainControllerTovik::Awake() {
    // The swipe input follows one finger; a second one would restart its measurement.
    if (platform::InputSystem* input = platform::InputSystem::Of(runtime()); input != nullptr) {
        input->SetMultiTouchEnabled(false);
    }
    namespace keys = PreferenceKeys;
    const platform::Preferences& prefs = runtime().prefs();
    // A volume that was never stored comes out as kDefaultVolume. The settings screen writes under
    // these same keys, so its changes are picked up here the next time the scene is loaded.
    Volume(AmbienceSource, prefs.GetFloat(keys::kAmbienceVolume, keys::kDefaultVolume));
    Volume(MusicSource, prefs.GetFloat(keys::kMusicVolume, keys::kDefaultVolume));
    Volume(SFXSource, prefs.GetFloat(keys::kSFXVolume, keys::kDefaultVolume));
}

void MainControllerTovik::Start() {
    SetBannerHeight();
    MusicChanger("title");
    // Inside this class the member LevelController hides the class of the same name, so the
    // leading :: is needed to reach the type; the two lookups below need it for the same reason.
    // An unset screen leaves the pointer null.
    LevelController =
        LevelScreen != nullptr ? LevelScreen->GetComponent<::LevelController>() : nullptr;
    EndGameController =
        EndGameScreen != nullptr ? EndGameScreen->GetComponent<::EndGameController>() : nullptr;
    MainScreenController =
        MainScreen != nullptr ? MainScreen->GetComponent<::MainScreenController>() : nullptr;
}

// Like the two setters below, this changes the sound at once but stores nothing;
// SettingsControllerTovik writes the preference itself before calling it.
void MainControllerTovik::SetAmbienceVolume(float value) {
    Volume(AmbienceSource, value);
}
void MainControllerTovik::SetMusicVolume(float value) {
    Volume(MusicSource, value);
}
void MainControllerTovik::SetSFXVolume(float value) {
    Volume(SFXSource, value);
}

// The music source gets a new piece for every word, but ambience is treated differently: "level"
// pauses it, "title" restarts it, "victory" leaves it as it was, and an unknown word stops it.
// Asking for the piece already playing starts it over.
void MainControllerTovik::MusicChanger(std::string type) {
    if (type == "level") {
        PlayPiece(MusicSource, LevelAudio, true);
        if (AmbienceSource != nullptr) {
            // The paused position is not taken up again: "title" runs the ambience through
            // PlayPiece, which stops it and plays from the start.
            AmbienceSource->Pause();
        }
    } else if (type == "title") {
        PlayPiece(MusicSource, TitleAudio, true);
        PlayPiece(AmbienceSource, TitleAmbience, true);
    } else if (type == "victory") {
        // Played once without looping, so the music source falls silent at the end until the next
        // call.
        PlayPiece(MusicSource, VictoryAudio, false);
    } else {
        PlayPiece(MusicSource, nullptr, false);
        PlayPiece(AmbienceSource, nullptr, false);
    }
}

void MainControllerTovik::SetBannerHeight() {
    // The ghost's scale turns the banner's height into pixels, and dividing by this object's own
    // scale turns those into the units of the screens' canvas. With a ghost scale of 2 and an own
    // scale of 1.25, 2 * 25 / 1.25 gives a padding of 40. The result depends on the viewport size
    // at the time of the call, so a resize needs another call.
    const float offset =
        ScaleOf(runtime(), BannerGhost) * kBannerHeight / ScaleOf(runtime(), &object());
    for (platform::Object* screen : {MainScreen, LevelScreen, SettingsScreen, EndGameScreen,
                                     StatisticsScreen, TutorialScreen, AchievementsScreen}) {
        if (screen == nullptr) {
            continue;
        }
        // A screen without a BannerPadder keeps its layout, so a screen opts in by carrying one.
        if (auto* padder = screen->GetComponent<BannerPadder>(); padder != nullptr) {
            padder->AdjustPadding(offset);
        }
    }
}

void MainControllerTovik::PlaySFX(const platform::SoundClip* audio) {
    if (SFXSource != nullptr && audio != nullptr) {
        SFXSource->PlayOneShot(audio);
    }
}

void MainControllerTovik::ToggleScreen(platform::Object* Screen) {
    // ActiveScreen goes along with the request so that the shared helper knows which screen is
    // open. Code that switches one of these screens directly would leave that record out of step.
    ToggleActiveScreen(ActiveScreen, Screen);
}

void MainControllerTovik::CloseAllScreens() {
    CloseActiveScreen(ActiveScreen);
}

void MainControllerTovik::StartGame() {
    MusicChanger("level");
    ToggleScreen(LevelScreen);
    SetBackground("easy");
}

void MainControllerTovik::EndGame() {
    // Besides changing the music, this starts the ambience again, which "level" had paused.
    MusicChanger("title");
    ToggleScreen(EndGameScreen);
}

// Works past ActiveScreen on purpose of layering: the screen recorded there stays recorded while
// settings are shown or hidden over it.
void MainControllerTovik::ToggleSettings(bool state) {
    if (SettingsScreen != nullptr) {
        SettingsScreen->SetActive(state);
    }
}

void MainControllerTovik::ResetStats() {
    // Clears every key, the stored volumes as well as the counters, while the sources keep their
    // present volume. It has to come before the refresh below, which would otherwise read the old
    // counters again.
    runtime().prefs().DeleteAll();
    platform::Component* records = StatisticsScreen != nullptr
                                       ? StatisticsScreen->FindComponent("StatisticsController")
                                       : nullptr;
    if (records != nullptr) {
        // A records component found by name does its own reset, and the mastery cards below are
        // then left alone.
        platform::CallOperation(*records, "ResetStats", {});
        return;
    }
    // The merge game's records are mastery cards: the records screen's and the title screen's
    // would keep showing erased counters until they are next opened.
    for (platform::Object* screen : {StatisticsScreen, MainScreen}) {
        if (screen == nullptr) {
            continue;
        }
        // One card is looked up for each screen, so a second card under the same screen would not
        // be refreshed.
        if (auto* card = screen->GetComponentInChildren<MasteryCardControllerTovik>(true);
            card != nullptr) {
            card->Refresh();
        }
    }
}

void MainControllerTovik::SetBackground(std::string type) {
    if (GameBackground == nullptr) {
        return;
    }
    // Any word other than "easy" selects the default picture and hides the decor.
    const bool easy = type == "easy";
    if (GameBackground->childCount() > 0) {
        GameBackground->child(0)->SetActive(easy);
    }
    // The two children are checked separately, so a background with just one child still has its
    // decor switched.
    if (GameBackground->childCount() > 1) {
        if (auto* image = GameBackground->child(1)->GetComponent<platform::Image>();
            image != nullptr) {
            image->SetPicture(easy ? Backgrounds.easyBackground : Backgrounds.defaultBackground);
        }
    }
}
