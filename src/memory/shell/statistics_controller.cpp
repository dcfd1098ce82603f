/*
 * Fills the records panel from the stored preferences and decides which trophy each mode has
 * earned. Whenever the panel is enabled, ShowStoredRecords reads each mode's best values and
 * passes them to SetStats, which swaps the placeholder for the figures and goes on to
 * EvaluateTrophies. AwardFor holds the award rule for both the panel and StoredAward, which
 * answers from the store without touching the display. The words "easy", "normal" and "hard" link
 * preference keys, branches and child object names, so they must agree everywhere.
 */
#include "memory/shell/statistics_controller.h"

#include "memory/play/level_controller.h"
#include "memory/play/main_screen_controller.h"
#include "platform/core/object.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shared/preference_keys.h"
#include "shared/show.h"

void StatisticsController::ModeUndiscovered::Describe(
    platform::RecordBuilder<ModeUndiscovered>& r) {
    r.Field("EasyUndiscovered", &ModeUndiscovered::EasyUndiscovered);
    r.Field("NormalUndiscovered", &ModeUndiscovered::NormalUndiscovered);
    r.Field("HardUndiscovered", &ModeUndiscovered::HardUndiscovered);
    r.Field("EasyStats", &ModeUndiscovered::EasyStats);
    r.Field("NormalStats", &ModeUndiscovered::NormalStats);
    r.Field("HardStats", &ModeUndiscovered::HardStats);
}

void StatisticsController::ModeTexts::Describe(platform::RecordBuilder<ModeTexts>& r) {
    r.Field("EasyLevelText", &ModeTexts::EasyLevelText);
    r.Field("EasyBestTimeText", &ModeTexts::EasyBestTimeText);
    r.Field("EasyBestFlipsText", &ModeTexts::EasyBestFlipsText);
    r.Field("NormalLevelText", &ModeTexts::NormalLevelText);
    r.Field("NormalBestTimeText", &ModeTexts::NormalBestTimeText);
    r.Field("NormalBestFlipsText", &ModeTexts::NormalBestFlipsText);
    r.Field("HardLevelText", &ModeTexts::HardLevelText);
    r.Field("HardBestTimeText", &ModeTexts::HardBestTimeText);
    r.Field("HardBestFlipsText", &ModeTexts::HardBestFlipsText);
}

void StatisticsController::Trophy::Describe(platform::RecordBuilder<Trophy>& r) {
    r.Field("EasyTrophy", &Trophy::EasyTrophy);
    r.Field("EasyDarkTrophy", &Trophy::EasyDarkTrophy);
    r.Field("NormalTrophy", &Trophy::NormalTrophy);
    r.Field("NormalDarkTrophy", &Trophy::NormalDarkTrophy);
    r.Field("HardTrophy", &Trophy::HardTrophy);
    r.Field("HardDarkTrophy", &Trophy::HardDarkTrophy);
}

void StatisticsController::TrophySprite::Describe(platform::RecordBuilder<TrophySprite>& r) {
    r.Field("easySilverSprite", &TrophySprite::easySilverSprite);
    r.Field("easyGoldSprite", &TrophySprite::easyGoldSprite);
    r.Field("normalSilverSprite", &TrophySprite::normalSilverSprite);
    r.Field("normalGoldSprite", &TrophySprite::normalGoldSprite);
    r.Field("hardSilverSprite", &TrophySprite::hardSilverSprite);
    r.Field("hardGoldSprite", &TrophySprite::hardGoldSprite);
}

// Easy and normal are judged by flips, hard by seconds. The limits are inclusive, and lower values
// are better.
void StatisticsController::Reward::Describe(platform::RecordBuilder<Reward>& r) {
    r.Field("easySilverFlips", &Reward::easySilverFlips);
    r.Field("easyGoldFlips", &Reward::easyGoldFlips);
    r.Field("normalSilverFlips", &Reward::normalSilverFlips);
    r.Field("normalGoldFlips", &Reward::normalGoldFlips);
    r.Field("hardSilverSeconds", &Reward::hardSilverSeconds);
    r.Field("hardGoldSeconds", &Reward::hardGoldSeconds);
}

void StatisticsController::Describe(platform::ClassBuilder<StatisticsController>& c) {
    c.Field("MainScreen", &StatisticsController::MainScreen);
    c.Field("MainScreenController", &StatisticsController::MainScreenController);
    c.Field("LevelScreen", &StatisticsController::LevelScreen);
    c.Field("LevelController", &StatisticsController::LevelController);
    c.Field("Undiscovered", &StatisticsController::Undiscovered);
    c.Field("ModeText", &StatisticsController::ModeText);
    c.Field("Trophies", &StatisticsController::Trophies);
    c.Field("TrophiesSprites", &StatisticsController::TrophiesSprites);
    c.Field("Rewards", &StatisticsController::Rewards);
    c.Field("FinalLevel", &StatisticsController::FinalLevel);
    c.Field("Modes", &StatisticsController::Modes);
    c.Operation("SetStats", &StatisticsController::SetStats);
    c.Operation("EvaluateTrophies", &StatisticsController::EvaluateTrophies);
    c.Operation("ResetStats", &StatisticsController::ResetStats);
    c.Operation("ShowStoredRecords", &StatisticsController::ShowStoredRecords);
}

void StatisticsController::Awake() {
    if (MainScreen != nullptr) {
        MainScreenController = MainScreen->GetComponent<::MainScreenController>();
    }
    if (LevelScreen != nullptr) {
        LevelController = LevelScreen->GetComponent<::LevelController>();
    }
    // 0 stands for a level count not yet known; AwardFor then asks the level controller itself.
    FinalLevel = LevelController != nullptr ? LevelController->GetNoOfLevels() : 0;
    Modes = MainScreenController != nullptr ? MainScreenController->GetModes()
                                            : std::vector<std::string>{};
}

void StatisticsController::OnEnable() {
    ShowStoredRecords();
}

void StatisticsController::ShowStoredRecords() {
    const auto& prefs = runtime().prefs();
    for (const char* mode : {"easy", "normal", "hard"}) {
        const std::string bestLevel = PreferenceKeys::Compose(mode, PreferenceKeys::kBestLevel);
        // The best level key marks a mode as having records. Without it the mode is skipped and
        // its part of the panel stays as it is.
        if (!prefs.HasKey(bestLevel)) {
            continue;
        }
        // Passed on twice: converted to text for display, and as the raw number that the hard mode
        // limits are compared with.
        const float bestTime =
            prefs.GetFloat(PreferenceKeys::Compose(mode, PreferenceKeys::kBestTime));
        SetStats(mode, std::to_string(prefs.GetInt(bestLevel)),
                 LevelController::GetConvertedTime(bestTime),
                 prefs.GetInt(PreferenceKeys::Compose(mode, PreferenceKeys::kBestFlips)), bestTime);
    }
}

void StatisticsController::SetStats(std::string Mode, std::string level, std::string time,
                                    int flips, float timer) {
    const auto& prefs = runtime().prefs();
    // The literal keys in these branches must name the same entries that ShowStoredRecords
    // composes, or a mode with records would never show its figures.
    if (Mode == "easy" && prefs.HasKey("easyBestLevel")) {
        Show::Shown(Undiscovered.EasyUndiscovered, false);
        Show::Shown(Undiscovered.EasyStats, true);
        Show::Text(ModeText.EasyLevelText, level);
        Show::Text(ModeText.EasyBestTimeText, time);
        Show::Text(ModeText.EasyBestFlipsText, std::to_string(flips));
    } else if (Mode == "normal" && prefs.HasKey("normalBestLevel")) {
        Show::Shown(Undiscovered.NormalUndiscovered, false);
        Show::Shown(Undiscovered.NormalStats, true);
        Show::Text(ModeText.NormalLevelText, level);
        Show::Text(ModeText.NormalBestTimeText, time);
        Show::Text(ModeText.NormalBestFlipsText, std::to_string(flips));
    } else if (Mode == "hard" && prefs.HasKey("hardBestLevel")) {
        Show::Shown(Undiscovered.HardUndiscovered, false);
        Show::Shown(Undiscovered.HardStats, true);
        Show::Text(ModeText.HardLevelText, level);
        Show::Text(ModeText.HardBestTimeText, time);
        Show::Text(ModeText.HardBestFlipsText, std::to_string(flips));
    }
    // Runs whichever branch was taken, judging the values passed in rather than reading the store
    // again.
    EvaluateTrophies(Mode, level, timer, flips);
}

void StatisticsController::EvaluateTrophies(std::string Mode, std::string level, float timer,
                                            int flips) {
    const Award award = AwardFor(Mode, level, timer, flips);
    // Without an award the trophy objects are left untouched, so a trophy already lit stays lit
    // until ResetStats darkens it.
    if (award == Award::None) {
        return;
    }
    // The path is built from the mode: "hard" looks for "hardStatsHolder/hardTrophy" below this
    // object. Renaming those scene objects breaks the lookup, even though ResetStats reaches its
    // trophies through the Trophies fields.
    platform::Object* trophy = object().Find(Mode + "StatsHolder/" + Mode + "Trophy");
    platform::Object* dark = object().Find(Mode + "StatsHolder/" + Mode + "DarkTrophy");
    Show::Shown(trophy, true);
    Show::Shown(dark, false);
    const auto& s = TrophiesSprites;
    const bool easy = Mode == "easy";
    const bool normal = Mode == "normal";
    // A plain Award::Trophy matches neither branch, so the trophy is lit with the picture it
    // already has.
    if (award == Award::Silver) {
        Show::Picture(trophy, easy ? s.easySilverSprite
                                   : (normal ? s.normalSilverSprite : s.hardSilverSprite));
    } else if (award == Award::Gold) {
        Show::Picture(trophy,
                      easy ? s.easyGoldSprite : (normal ? s.normalGoldSprite : s.hardGoldSprite));
    }
}

StatisticsController::Award StatisticsController::AwardFor(const std::string& mode,
                                                           const std::string& level, float timer,
                                                           int flips) const {
    // FinalLevel is still 0 if Awake has not run, as can happen while the records screen is
    // hidden, so the count is then fetched from the level screen. It goes into a local because
    // this method is const.
    int finalLevel = FinalLevel;
    if (finalLevel == 0 && LevelScreen != nullptr) {
        if (auto* flow = LevelScreen->GetComponent<::LevelController>()) {
            finalLevel = flow->GetNoOfLevels();
        }
    }
    // Levels are compared as text and must match exactly: with 10 levels, "10" goes on to the
    // limits below and "9" earns nothing.
    if (level != std::to_string(finalLevel)) {
        return Award::None;
    }
    bool silver = false;
    bool gold = false;
    if (mode == "easy") {
        silver = flips <= Rewards.easySilverFlips;
        gold = flips <= Rewards.easyGoldFlips;
    } else if (mode == "normal") {
        silver = flips <= Rewards.normalSilverFlips;
        gold = flips <= Rewards.normalGoldFlips;
    } else if (mode == "hard") {
        silver = timer <= Rewards.hardSilverSeconds;
        gold = timer <= Rewards.hardGoldSeconds;
    }
    // Gold is tested first because a gold run normally meets the silver limit too. With limits of
    // 40 for silver and 30 for gold, 30 flips give gold, 31 to 40 give silver, and 41 give the
    // plain trophy.
    return gold ? Award::Gold : (silver ? Award::Silver : Award::Trophy);
}

StatisticsController::Award StatisticsController::StoredAward(const std::string& mode) const {
    const auto& prefs = runtime().prefs();
    const std::string bestLevel = PreferenceKeys::Compose(mode, PreferenceKeys::kBestLevel);
    // Checked first so that a mode without records gives None instead of being judged on default
    // values.
    if (!prefs.HasKey(bestLevel)) {
        return Award::None;
    }
    return AwardFor(mode, std::to_string(prefs.GetInt(bestLevel)),
                    prefs.GetFloat(PreferenceKeys::Compose(mode, PreferenceKeys::kBestTime)),
                    prefs.GetInt(PreferenceKeys::Compose(mode, PreferenceKeys::kBestFlips)));
}

// Undoes on screen what SetStats and EvaluateTrophies did, for all three modes at once. It does
// not clear the store: MainController::ResetStats does that before calling here, otherwise the
// next showing would bring the records back.
void StatisticsController::ResetStats() {
    Show::Shown(Undiscovered.EasyUndiscovered, true);
    Show::Shown(Undiscovered.EasyStats, false);
    Show::Shown(Undiscovered.NormalUndiscovered, true);
    Show::Shown(Undiscovered.NormalStats, false);
    Show::Shown(Undiscovered.HardUndiscovered, true);
    Show::Shown(Undiscovered.HardStats, false);
    // Only visibility is reset. Texts and trophy pictures keep their old content while hidden, and
    // SetStats rewrites the texts when it shows a box again.
    Show::Shown(Trophies.EasyTrophy, false);
    Show::Shown(Trophies.EasyDarkTrophy, true);
    Show::Shown(Trophies.NormalTrophy, false);
    Show::Shown(Trophies.NormalDarkTrophy, true);
    Show::Shown(Trophies.HardTrophy, false);
    Show::Shown(Trophies.HardDarkTrophy, true);
}
