/*
 * Gathers in one component the references and entry points through which the scene is steered. The
 * pointer fields start out null, and the class declares no destructor, so it refers to objects,
 * pictures and clips without deleting them. Awake and Start are the platform's hooks. The other
 * public methods receive a screen as an object, or a mode or kind as plain text.
 */
#pragma once

#include <string>

#include "platform/audio/sound_clip.h"
#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/render/picture.h"

namespace platform {
class AudioSource;
}
// Forward declarations are enough because the class holds only pointers to these types. The
// members further down bear the same names as their types, so each type is written there with a
// leading :: to reach the global class and not the member.
class EndGameController;
class LevelController;
class MainScreenController;
class StatisticsController;

// The memory game scene's shell, on an ancestor of every screen: which screen is open, music and
// effect sounds, the mode's background, room for the banner, and the start of a game.
class MainController : public platform::Component {
    PLATFORM_COMPONENT(MainController);

    // Pairs a picture with a decor object for the default look and for each of the three modes.
    // Either half of a pair may be null.
    struct BackgroundStates {
        const platform::Picture* defaultBackground = nullptr;
        platform::Object* defaultDecor = nullptr;
        const platform::Picture* easyBackground = nullptr;
        platform::Object* easyDecor = nullptr;
        const platform::Picture* normalBackground = nullptr;
        platform::Object* normalDecor = nullptr;
        const platform::Picture* hardBackground = nullptr;
        platform::Object* hardDecor = nullptr;
        static void Describe(platform::RecordBuilder<BackgroundStates>& r);
    };

    BackgroundStates Backgrounds;
    platform::Object* GameBackground = nullptr;
    platform::Object* MainScreen = nullptr;
    platform::Object* TutorialScreen = nullptr;
    platform::Object* LevelScreen = nullptr;
    platform::Object* SettingsScreen = nullptr;
    platform::Object* EndGameScreen = nullptr;
    platform::Object* StatisticsScreen = nullptr;
    platform::Object* AchievementsScreen = nullptr;
    platform::Object* AchievementsBoard = nullptr;
    platform::AudioSource* MusicSource = nullptr;
    platform::AudioSource* SFXSource = nullptr;
    platform::Object* MainRecorsButton = nullptr;
    platform::Object* EndRecordsButton = nullptr;
    const platform::SoundClip* TitleAudio = nullptr;
    const platform::SoundClip* LevelAudio = nullptr;
    const platform::SoundClip* VictoryAudio = nullptr;
    const platform::SoundClip* LossAudio = nullptr;
    ::StatisticsController* StatisticsController = nullptr;
    // Null by default, so code that closes or swaps the current screen must allow for none being
    // open.
    platform::Object* ActiveScreen = nullptr;
    ::LevelController* LevelController = nullptr;
    ::EndGameController* EndGameController = nullptr;
    ::MainScreenController* MainScreenController = nullptr;
    platform::Object* BannerGhost = nullptr;

    void SetMusicVolume(float value);
    void SetSFXVolume(float value);
    void MusicChanger(std::string type);
    void SetBannerHeight();
    void PlaySFX(const platform::SoundClip* audio);
    void ToggleScreen(platform::Object* Screen);
    void StartGame(std::string mode);
    void CloseAllScreens();
    void ToggleSettings(bool state);
    void ResetStats();
    void SetBackground(std::string type);

    void Awake() override;
    void Start() override;

  private:
    float CanvasScaleOf(platform::Object* holder);
};
