#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/render/picture.h"

class LevelController;
class MainScreenController;

// The records panel: per mode, a placeholder until the mode has records, then a box with its best
// level, time and flips, and a trophy that lights once the final level was reached, silver or
// gold when the run was good enough.
class StatisticsController : public platform::Component {
    PLATFORM_COMPONENT(StatisticsController);

    struct ModeUndiscovered {
        platform::Object* EasyUndiscovered = nullptr;
        platform::Object* NormalUndiscovered = nullptr;
        platform::Object* HardUndiscovered = nullptr;
        platform::Object* EasyStats = nullptr;
        platform::Object* NormalStats = nullptr;
        platform::Object* HardStats = nullptr;
        static void Describe(platform::RecordBuilder<ModeUndiscovered>& r);
    };
    struct ModeTexts {
        platform::Object* EasyLevelText = nullptr;
        platform::Object* EasyBestTimeText = nullptr;
        platform::Object* EasyBestFlipsText = nullptr;
        platform::Object* NormalLevelText = nullptr;
        platform::Object* NormalBestTimeText = nullptr;
        platform::Object* NormalBestFlipsText = nullptr;
        platform::Object* HardLevelText = nullptr;
        platform::Object* HardBestTimeText = nullptr;
        platform::Object* HardBestFlipsText = nullptr;
        static void Describe(platform::RecordBuilder<ModeTexts>& r);
    };
    struct Trophy {
        platform::Object* EasyTrophy = nullptr;
        platform::Object* EasyDarkTrophy = nullptr;
        platform::Object* NormalTrophy = nullptr;
        platform::Object* NormalDarkTrophy = nullptr;
        platform::Object* HardTrophy = nullptr;
        platform::Object* HardDarkTrophy = nullptr;
        static void Describe(platform::RecordBuilder<Trophy>& r);
    };
    struct TrophySprite {
        const platform::Picture* easySilverSprite = nullptr;
        const platform::Picture* easyGoldSprite = nullptr;
        const platform::Picture* normalSilverSprite = nullptr;
        const platform::Picture* normalGoldSprite = nullptr;
        const platform::Picture* hardSilverSprite = nullptr;
        const platform::Picture* hardGoldSprite = nullptr;
        static void Describe(platform::RecordBuilder<TrophySprite>& r);
    };
    struct Reward {
        int easySilverFlips = 0;
        int easyGoldFlips = 0;
        int normalSilverFlips = 0;
        int normalGoldFlips = 0;
        float hardSilverSeconds = 0;
        float hardGoldSeconds = 0;
        static void Describe(platform::RecordBuilder<Reward>& r);
    };

    platform::Object* MainScreen = nullptr;
    ::MainScreenController* MainScreenController = nullptr;
    platform::Object* LevelScreen = nullptr;
    ::LevelController* LevelController = nullptr;
    ModeUndiscovered Undiscovered;
    ModeTexts ModeText;
    Trophy Trophies;
    TrophySprite TrophiesSprites;
    Reward Rewards;
    int FinalLevel = 0;
    std::vector<std::string> Modes;

    void SetStats(std::string Mode, std::string level, std::string time, int flips, float timer);
    void EvaluateTrophies(std::string Mode, std::string level, float timer, int flips);
    // What a mode's best game earns by the trophies' rule: a trophy once the final level was
    // reached, silver or gold when it took few enough flips (or, against the clock, little time).
    enum class Award { None, Trophy, Silver, Gold };
    Award AwardFor(const std::string& mode, const std::string& level, float timer, int flips) const;
    // The award of a mode's stored records; usable while the records screen is hidden.
    Award StoredAward(const std::string& mode) const;
    void ResetStats();
    // Fills every mode that has records from the stored best level, time and flips.
    void ShowStoredRecords();

    void Awake() override;
    // Each showing reads the store again, so records of the game just played appear at once.
    void OnEnable() override;
};
