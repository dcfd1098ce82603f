/*
 * Fills and opens the result screen after a game, won or lost, and from there restarts the mode or
 * shares a screenshot. SetCurrentMode has to come first: the title, the XP booking, the trophy
 * check and the restart all read CurrentMode. EndGameStats stores the XP, fills in the texts,
 * opens the screen, reports trophies and starts the timed reveal; GameOver takes a shorter path
 * without XP or trophies. Music, screen changes and restarts are requested by messages sent up the
 * object tree.
 */
#include "memory/shell/end_game_controller.h"

#include "memory/shell/statistics_controller.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "platform/render/picture.h"
#include "platform/services/app_services.h"
#include "platform/services/share_sheet.h"
#include "platform/ui/text.h"
#include "progression/mastery_levels_controller.h"
#include "progression/xp_loader_controller.h"
#include "shared/custom_button.h"
#include "shared/language_broker.h"
#include "shared/play_events.h"
#include "shared/play_sound.h"
#include "shared/preference_keys.h"
#include "shared/scene_lookup.h"
#include "shared/screenshot_share.h"
#include "shared/show.h"

namespace {
constexpr float kFirstRowDelay = 1.33f;
constexpr float kRowInterval = 0.5f;

// Null both for a missing holder and for one without a Text, so callers need a single check.
platform::Text* TextOf(platform::Object* holder) {
    return holder != nullptr ? holder->GetComponent<platform::Text>() : nullptr;
}

}  // namespace

void EndGameController::ModeNames::Describe(platform::RecordBuilder<ModeNames>& r) {
    r.Field("easy", &ModeNames::easy);
    r.Field("easyColor", &ModeNames::easyColor);
    r.Field("normal", &ModeNames::normal);
    r.Field("normalColor", &ModeNames::normalColor);
    r.Field("hard", &ModeNames::hard);
    r.Field("hardColor", &ModeNames::hardColor);
}

// The names passed to StartSequence further down repeat those registered here as sequences, so a
// renamed sequence has to change in both places.
void EndGameController::Describe(platform::ClassBuilder<EndGameController>& c) {
    c.Field("ModeTitle", &EndGameController::ModeTitle);
    c.Field("WinResult", &EndGameController::WinResult);
    c.Field("LossResult", &EndGameController::LossResult);
    c.Field("PlayButton", &EndGameController::PlayButton);
    c.Field("ShareButton", &EndGameController::ShareButton);
    c.Field("Stat1Animation", &EndGameController::Stat1Animation);
    c.Field("Stat2Animation", &EndGameController::Stat2Animation);
    c.Field("Stat3Animation", &EndGameController::Stat3Animation);
    c.Field("ButtonContainerAnimation", &EndGameController::ButtonContainerAnimation);
    c.Field("HighestLevel", &EndGameController::HighestLevel);
    c.Field("XPLoader", &EndGameController::XPLoader);
    c.Field("MasteryLevelsController", &EndGameController::MasteryLevelsController);
    c.Field("Modes", &EndGameController::Modes);
    c.Field("FlipsText", &EndGameController::FlipsText);
    c.Field("TimeText", &EndGameController::TimeText);
    c.Field("ShareSubject", &EndGameController::ShareSubject);
    c.Field("StatSFX", &EndGameController::StatSFX);
    c.Field("ShareText", &EndGameController::ShareText);
    c.Field("CurrentMode", &EndGameController::CurrentMode);
    c.Field("LanguageBrokerRef", &EndGameController::LanguageBrokerRef);
    c.Operation("EndGameStats", &EndGameController::EndGameStats);
    c.Operation("GameOver", &EndGameController::GameOver);
    c.Operation("RestartGame", &EndGameController::RestartGame);
    c.Operation("SetModetitle", &EndGameController::SetModetitle);
    c.Operation("share", &EndGameController::share);
    c.Operation("SetCurrentMode", &EndGameController::SetCurrentMode);
    c.Sequence("DelayedEndGameStats", &EndGameController::DelayedEndGameStats);
    c.Sequence("DelayedGameOver", &EndGameController::DelayedGameOver);
    c.Sequence("TakeSSAndShare", &EndGameController::TakeSSAndShare);
}

void EndGameController::SetModetitle() {
    if (CurrentMode.empty()) {
        return;
    }
    const char* key = nullptr;
    platform::Color color;
    if (CurrentMode == "easy") {
        key = "mode_relaxed";
        color = Modes.easyColor;
    } else if (CurrentMode == "normal") {
        key = "mode_flip";
        color = Modes.normalColor;
    } else if (CurrentMode == "hard") {
        key = "mode_time_attack";
        color = Modes.hardColor;
    } else {
        // An unknown mode leaves the title's text and colour as they were.
        return;
    }
    if (platform::Text* title = TextOf(ModeTitle)) {
        // Without a broker the key itself is shown, for example "mode_flip".
        title->SetText(LanguageBrokerRef != nullptr ? LanguageBrokerRef->GetWords(key) : key);
        title->Color = color;
    }
}

void EndGameController::SetCurrentMode(std::string mode) {
    CurrentMode = std::move(mode);
    // Notes the trophy held before the game, which ReportTrophy compares against. It must run
    // after CurrentMode is set, since the lookup uses it, and before the game's records are
    // stored, or a newly earned trophy would look like an old one.
    heldAward_ = StoredAwardRank();
}

// The silver or gold trophy of the mode's stored records: 1 silver, 2 gold, 0 neither.
int EndGameController::StoredAwardRank() const {
    auto* records = SceneLookup::FindInScene<StatisticsController>(runtime());
    if (records == nullptr || CurrentMode.empty()) {
        return 0;
    }
    using Award = StatisticsController::Award;
    const Award award = records->StoredAward(CurrentMode);
    // The ranks are ordered so that ReportTrophy can compare them with a plain greater-than.
    return award == Award::Gold ? 2 : (award == Award::Silver ? 1 : 0);
}

// A game that ends on the final level may hold the mode a trophy; the records stored by then
// tell which, and the ones noted as the game began whether this game earned it.
void EndGameController::ReportTrophy() {
    const int award = StoredAwardRank();
    if (award == 0) {
        return;
    }
    // Sent for every won game whose mode holds a trophy, while kTrophyReached needs a rise. With
    // silver held and gold now stored, both go out with 2; after that heldAward_ is 2, so another
    // win sends only kTrophy. A jump from 0 to gold reports 2 once, with no separate report for
    // silver.
    ReportPlay(runtime(), PlayEvent::kTrophy, award);
    if (award > heldAward_) {
        ReportPlay(runtime(), PlayEvent::kTrophyReached, award);
        heldAward_ = award;
    }
}

void EndGameController::EndGameStats(std::string higestLevel, std::string flipsUsed,
                                     std::string timeTaken, int earnedXP) {
    SetModetitle();
    // The XP is booked before anything is shown. The returned value is kept for the XP panel,
    // which is given it and the gain separately once the screen is open.
    const int oldTotal = PreferenceKeys::AddEarnedXP(runtime().prefs(), CurrentMode, earnedXP);
    object().SendMessageUpwards("MusicChanger", std::string("victory"));
    // The same animators serve game after game, so they are sent back to Idle before the screen
    // opens, and the sequence started at the end fades them in again.
    for (platform::Animator* row :
         {Stat1Animation, Stat2Animation, Stat3Animation, ButtonContainerAnimation}) {
        Show::Trigger(row, "Idle");
    }
    // The win and loss paths share one screen, so each sets all three of these objects; one left
    // out would keep its state from the previous game.
    Show::Shown(LossResult, false);
    Show::Shown(WinResult, true);
    Show::Shown(ShareButton, true);
    Show::Text(HighestLevel, higestLevel);
    Show::Text(FlipsText, flipsUsed);
    Show::Text(TimeText, timeTaken);
    object().SendMessageUpwards("ToggleScreen", &object());
    // A trophy is stamped in on the shown screen.
    ReportTrophy();
    // The panel counts on a shown screen, so it starts only once the shell has opened this one.
    if (XPLoader != nullptr) {
        XPLoader->Init(oldTotal, earnedXP);
    }
    StartSequence(DelayedEndGameStats(), "DelayedEndGameStats");
}

void EndGameController::GameOver() {
    // A lost game names its own mode too, not the one of the game shown before it.
    SetModetitle();
    // Only the buttons are reset, because DelayedGameOver fades in nothing else.
    Show::Trigger(ButtonContainerAnimation, "Idle");
    object().SendMessageUpwards("MusicChanger", std::string("loss"));
    Show::Shown(WinResult, false);
    Show::Shown(LossResult, true);
    Show::Shown(ShareButton, false);
    object().SendMessageUpwards("ToggleScreen", &object());
    StartSequence(DelayedGameOver(), "DelayedGameOver");
}

void EndGameController::RestartGame() {
    // CurrentMode still names the game just finished, so the player gets the same mode again.
    object().SendMessageUpwards("StartGame", CurrentMode);
}

void EndGameController::share() {
    StartSequence(TakeSSAndShare(), "TakeSSAndShare");
}

void EndGameController::FadeInRow(platform::Animator* row) {
    // The sound belongs to the three statistics rows; the buttons are triggered directly and
    // appear without it.
    Show::Trigger(row, "FadeIn");
    PlaySoundUpwards(object(), StatSFX);
}

platform::Sequence EndGameController::DelayedEndGameStats() {
    // The waits add up: the rows appear at about 1.33, 1.83 and 2.33 seconds, and the buttons last
    // at 2.83. A lost game has no rows to wait for and shows its buttons at 1.33.
    co_await platform::WaitSeconds{kFirstRowDelay};
    FadeInRow(Stat1Animation);
    co_await platform::WaitSeconds{kRowInterval};
    FadeInRow(Stat2Animation);
    co_await platform::WaitSeconds{kRowInterval};
    FadeInRow(Stat3Animation);
    co_await platform::WaitSeconds{kRowInterval};
    Show::Trigger(ButtonContainerAnimation, "FadeIn");
}

platform::Sequence EndGameController::DelayedGameOver() {
    co_await platform::WaitSeconds{kFirstRowDelay};
    Show::Trigger(ButtonContainerAnimation, "FadeIn");
}

platform::Sequence EndGameController::TakeSSAndShare() {
    // Read the screen only once this frame has been drawn completely.
    co_await platform::EndOfFrame{};
    ShareScreenshot(runtime(), LanguageBrokerRef, ShareSubject, ShareText);
}
