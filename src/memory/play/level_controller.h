#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/render/picture.h"

class CardBoardController;
class LanguageBroker;
class SettingsBroker;
class SettingsController;
class EndGameController;

// The level screen's game: runs one game from level 1 to its end. It places each level's layout,
// keeps the game clock, the hard-mode count-down and the flip counters on screen, applies the
// mode's losing rule, keeps the game's XP and the stored records, and hands the result to the
// end-of-game screen.
class LevelController : public platform::Component {
    PLATFORM_COMPONENT(LevelController);

    ::LanguageBroker* LanguageBrokerRef = nullptr;
    const platform::Template* LevelIndicatorTemplate = nullptr;
    platform::Object* ClockText = nullptr;
    platform::Object* FlipText = nullptr;
    platform::Object* EndGameScreen = nullptr;
    platform::Color DangerText{0.9f, 0.2f, 0.2f, 1};
    platform::Color SafeText{1, 1, 1, 1};
    std::vector<const platform::Template*> LevelLayouts;
    platform::Object* LevelContainer = nullptr;
    std::vector<const platform::Picture*> SpritePool;
    ::EndGameController* EndGameController = nullptr;
    ::CardBoardController* CardBoardController = nullptr;
    ::SettingsController* SettingsControllerRef = nullptr;
    ::SettingsBroker* SettingsBroker = nullptr;
    platform::Object* levelIndicator = nullptr;
    int Level = 1;
    std::string Mode;
    float Timer = 0;
    float CountDown = 0;
    std::string Clock;
    int Flips = 0;
    int Moves = 0;
    bool LevelSucessBool = false;
    int ConfirmedPairXP = 0;
    int PairXP = 0;
    int LevelXP = 0;
    bool paused = true;

    void SetMode(std::string inputMode);
    void InitLevel(int requestedLevel);
    platform::Sequence FlippedCard(bool finishedLevel);
    void LevelSuccess();
    void GameSuccess();
    void EndGame();
    void AnnounceLevel(int level);
    void EvaluateStatistics();
    void Pause() { paused = true; }
    void Unpause() { paused = false; }
    void Advance();
    void ReportPairXP() { PairXP += Level; }
    void ConfirmPairXP() { ConfirmedPairXP += PairXP; }
    void ReportLevelXP() { LevelXP += Level; }
    std::vector<const platform::Picture*> GetSpritePool() { return SpritePool; }
    int GetNoOfLevels() { return static_cast<int>(LevelLayouts.size()); }

    // Minutes and seconds, each at least two digits: 61.5 gives "01:01", 3725 gives "62:05".
    static std::string GetConvertedTime(float seconds);

    void Start() override;
    void Update() override;

  private:
    std::string Words(std::string_view key) const;
    // A count and its word, in the form the number takes.
    std::string CountWords(int count, const char* key) const;
    bool SettingsVisible() const;
    float BoardTimeLimit() const;
    void ShowText(platform::Object* holder, const std::string& text) const;
    void TintText(platform::Object* holder, platform::Color color) const;
    void FindEndGameController();
    // Tells whoever celebrates that the mode's best level rose during this game.
    void ReportNewBest();

    int bestLevelAtStart_ = 0;
};
