#pragma once

#include <string>

#include "platform/audio/sound_clip.h"
#include "platform/core/reflection.h"
#include "platform/core/sequence.h"

namespace platform {
class Animator;
class Text;
}  // namespace platform
class LanguageBroker;
class MasteryLevelsController;
class XPLoaderController;

// The merge game's end screen: records a finished game (games played, high score, XP total),
// shows its results, opens itself through the shell, lets the XP panel count the points and fades
// its rows and buttons in one after the other. Also shares a screenshot of itself.
class EndGameControllerTovik : public platform::Component {
    PLATFORM_COMPONENT(EndGameControllerTovik);

    platform::Animator* Stat1Animation = nullptr;
    platform::Animator* Stat2Animation = nullptr;
    platform::Animator* Stat3Animation = nullptr;
    platform::Animator* ButtonContainerAnimation = nullptr;
    platform::Text* HighestLevel = nullptr;
    XPLoaderController* XPLoader = nullptr;
    ::MasteryLevelsController* MasteryLevelsController = nullptr;
    platform::Text* MovesText = nullptr;
    platform::Text* TimeText = nullptr;
    std::string ShareSubject;
    const platform::SoundClip* StatSFX = nullptr;
    std::string ShareText;
    LanguageBroker* LanguageBrokerRef = nullptr;  // translates the share subject and text

    // The merge game has no level and no clock: the controller passes "???" for both texts.
    void EndGameStats(std::string higestLevel, int movesUsed, std::string timeTaken, int score);
    platform::Sequence DelayedEndGameStats();
    void GameOver();
    platform::Sequence DelayedGameOver();
    void share();
    platform::Sequence TakeSSAndShare();

  private:
    void FadeInRow(platform::Animator* row);
};
