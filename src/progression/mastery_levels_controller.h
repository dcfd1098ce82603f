#pragma once

#include <string>
#include <vector>

#include "platform/core/reflection.h"
#include "platform/render/picture.h"

// The one rule from an XP total to a mastery level, the band of XP each level spans (the limits
// of every XP bar) and the portrait of a level. Holds configuration only.
class MasteryLevelsController : public platform::Component {
    PLATFORM_COMPONENT(MasteryLevelsController);

    struct MasteryPortrait {
        const platform::Picture* Portrait = nullptr;
        int MinLevel = 0;
        static void Describe(platform::RecordBuilder<MasteryPortrait>& r);
    };

    // In ascending order of MinLevel, at least one entry.
    std::vector<MasteryPortrait> MasteryPortraits;
    double XPFactor = 0.5;

    static constexpr int kMaxLevel = 9999;

    int CalculateLevel(int xp);
    float XPForCurrentLevel(int xp);
    float XPForNextLevel(int xp);
    const platform::Picture* GetMasteryPortrait(int level);
    int GetCurrentXP(std::string CurrentMode);

    // threshold(k) = (k / factor)², rounded half to even: the XP a total must exceed to reach k.
    static double Threshold(int level, double factor);
    static int LevelOf(int xp, double factor);
};
