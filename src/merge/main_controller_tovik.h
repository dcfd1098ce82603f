#pragma once

#include <string>

#include "platform/audio/sound_clip.h"
#include "platform/core/reflection.h"
#include "platform/render/picture.h"

namespace platform {
class AudioSource;
}
class EndGameController;
class LevelController;
class MainScreenController;

// The shell of the merge game scene: which screen is open, music with its ambience and the effect
// sounds at their stored volumes, the background, room for the banner, the start of a game and
// the erasing of every record. It sits above every screen, so what they send upwards reaches it.
class MainControllerTovik : public platform::Component {
    PLATFORM_COMPONENT(MainControllerTovik);

    struct BackgroundStates {
        const platform::Picture* defaultBackground = nullptr;
        const platform::Picture* easyBackground = nullptr;
        static void Describe(platform::RecordBuilder<BackgroundStates>& r);
    };

    BackgroundStates Backgrounds;
    // First child: decor shown only with the easy background; second: the background image.
    platform::Object* GameBackground = nullptr;
    platform::Object* MainScreen = nullptr;
    platform::Object* TutorialScreen = nullptr;
    platform::Object* LevelScreen = nullptr;
    platform::Object* SettingsScreen = nullptr;
    platform::Object* EndGameScreen = nullptr;
    platform::Object* StatisticsScreen = nullptr;
    platform::Object* AchievementsScreen = nullptr;
    platform::Object* AchievementsBoard = nullptr;
    platform::AudioSource* AmbienceSource = nullptr;
    platform::AudioSource* MusicSource = nullptr;
    platform::AudioSource* SFXSource = nullptr;
    platform::Object* MainRecorsButton = nullptr;
    platform::Object* EndRecordsButton = nullptr;
    const platform::SoundClip* TitleAmbience = nullptr;
    const platform::SoundClip* TitleAudio = nullptr;
    const platform::SoundClip* LevelAudio = nullptr;
    const platform::SoundClip* VictoryAudio = nullptr;
    platform::Object* BannerGhost = nullptr;
    platform::Object* ActiveScreen = nullptr;
    // Looked up at start-up, as the memory game's shell does; nothing here reads them.
    ::LevelController* LevelController = nullptr;
    ::EndGameController* EndGameController = nullptr;
    ::MainScreenController* MainScreenController = nullptr;

    void SetAmbienceVolume(float value);
    void SetMusicVolume(float value);
    void SetSFXVolume(float value);
    // "level", "title", "victory"; any other word silences music and ambience.
    void MusicChanger(std::string type);
    void SetBannerHeight();
    void PlaySFX(const platform::SoundClip* audio);
    void ToggleScreen(platform::Object* Screen);
    void CloseAllScreens();
    void StartGame();
    void EndGame();
    void ToggleSettings(bool state);
    void ResetStats();
    void SetBackground(std::string type);

    void Awake() override;
    void Start() override;
};
