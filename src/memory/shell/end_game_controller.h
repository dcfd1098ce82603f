#pragma once

#include <string>

#include "platform/audio/sound_clip.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"

namespace platform {
class Animator;
}
// These types are used only through pointers here, so declarations are enough. The members write
// them with a leading :: because a member such as MasteryLevelsController hides the class of the
// same name.
class CustomButton;
class LanguageBroker;
class MasteryLevelsController;
class XPLoaderController;

// The memory game's end-of-game screen: records a finished game's XP, opens itself through the
// shell, and brings its result rows and buttons in on a fixed timetable. From here the player
// shares a screenshot or plays the same mode again.
class EndGameController : public platform::Component {
    PLATFORM_COMPONENT(EndGameController);

    // Colours start as opaque white; SetModetitle picks one of the three by CurrentMode.
    struct ModeNames {
        std::string easy;
        platform::Color easyColor{1, 1, 1, 1};
        std::string normal;
        platform::Color normalColor{1, 1, 1, 1};
        std::string hard;
        platform::Color hardColor{1, 1, 1, 1};
        static void Describe(platform::RecordBuilder<ModeNames>& r);
    };

    platform::Object* ModeTitle = nullptr;
    platform::Object* WinResult = nullptr;
    platform::Object* LossResult = nullptr;
    ::CustomButton* PlayButton = nullptr;
    platform::Object* ShareButton = nullptr;
    platform::Animator* Stat1Animation = nullptr;
    platform::Animator* Stat2Animation = nullptr;
    platform::Animator* Stat3Animation = nullptr;
    platform::Animator* ButtonContainerAnimation = nullptr;
    platform::Object* HighestLevel = nullptr;
    ::XPLoaderController* XPLoader = nullptr;
    ::MasteryLevelsController* MasteryLevelsController = nullptr;
    ModeNames Modes;
    platform::Object* FlipsText = nullptr;
    platform::Object* TimeText = nullptr;
    std::string ShareSubject;
    const platform::SoundClip* StatSFX = nullptr;
    std::string ShareText;
    // Expected to be "easy", "normal" or "hard". It selects the title, the XP total and the award
    // record, and RestartGame sends it on.
    std::string CurrentMode;
    ::LanguageBroker* LanguageBrokerRef = nullptr;

    void EndGameStats(std::string higestLevel, std::string flipsUsed, std::string timeTaken,
                      int earnedXP);
    void GameOver();
    void RestartGame();
    void SetModetitle();
    void share();
    // Also notes the trophy the mode holds as the game begins, so that the end screen stamps
    // only a trophy the game itself earned.
    void SetCurrentMode(std::string mode);

    platform::Sequence DelayedEndGameStats();
    platform::Sequence DelayedGameOver();
    platform::Sequence TakeSSAndShare();

  private:
    void FadeInRow(platform::Animator* row);
    void ReportTrophy();
    int StoredAwardRank() const;

    int heldAward_ = 0;  // the mode's award when its game began: 0 none or a plain trophy, 1
                         // silver, 2 gold
};
