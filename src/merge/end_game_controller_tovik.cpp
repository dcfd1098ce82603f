/*
 * Turns a finished merge game into stored records and a staged end screen. EndGameStats saves the
 * results first, prepares texts and animators while the reveal has not begun, asks the shell to
 * toggle the screen, and leaves the fading to a timed sequence on this object. GameOver is the
 * shorter way in: it touches no records or rows and brings in only the buttons. Sharing runs
 * separately, as a sequence that waits for a finished frame.
 */
#include "merge/end_game_controller_tovik.h"

#include <filesystem>

#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "platform/services/app_services.h"
#include "platform/services/share_sheet.h"
#include "platform/ui/text.h"
#include "progression/mastery_levels_controller.h"
#include "progression/xp_loader_controller.h"
#include "shared/language_broker.h"
#include "shared/play_events.h"
#include "shared/play_sound.h"
#include "shared/preference_keys.h"
#include "shared/screenshot_share.h"
#include "shared/show.h"

namespace {

// Seconds. The rows start fading at 1.33, 1.83 and 2.33, the buttons at 2.83 after the sequence
// starts.
constexpr float kBeforeRows = 1.33f;
constexpr float kBetweenRows = 0.5f;

// A label that is not set is skipped, so the remaining texts and the rest of the end screen still
// go ahead.
void SetText(platform::Text* text, const std::string& content) {
    if (text != nullptr) {
        text->SetText(content);
    }
}

}  // namespace

void EndGameControllerTovik::Describe(platform::ClassBuilder<EndGameControllerTovik>& c) {
    c.Field("Stat1Animation", &EndGameControllerTovik::Stat1Animation);
    c.Field("Stat2Animation", &EndGameControllerTovik::Stat2Animation);
    c.Field("Stat3Animation", &EndGameControllerTovik::Stat3Animation);
    c.Field("ButtonContainerAnimation", &EndGameControllerTovik::ButtonContainerAnimation);
    c.Field("HighestLevel", &EndGameControllerTovik::HighestLevel);
    c.Field("XPLoader", &EndGameControllerTovik::XPLoader);
    c.Field("MasteryLevelsController", &EndGameControllerTovik::MasteryLevelsController);
    c.Field("MovesText", &EndGameControllerTovik::MovesText);
    c.Field("TimeText", &EndGameControllerTovik::TimeText);
    c.Field("ShareSubject", &EndGameControllerTovik::ShareSubject);
    c.Field("StatSFX", &EndGameControllerTovik::StatSFX);
    c.Field("ShareText", &EndGameControllerTovik::ShareText);
    c.Field("LanguageBrokerRef", &EndGameControllerTovik::LanguageBrokerRef);
    c.Operation("EndGameStats", &EndGameControllerTovik::EndGameStats);
    c.Sequence("DelayedEndGameStats", &EndGameControllerTovik::DelayedEndGameStats);
    c.Operation("GameOver", &EndGameControllerTovik::GameOver);
    c.Sequence("DelayedGameOver", &EndGameControllerTovik::DelayedGameOver);
    c.Operation("share", &EndGameControllerTovik::share);
    c.Sequence("TakeSSAndShare", &EndGameControllerTovik::TakeSSAndShare);
}

// Expects the final totals of one game and must run once per game, since each call adds to the
// stored counters again.
void EndGameControllerTovik::EndGameStats(std::string higestLevel, int movesUsed,
                                          std::string timeTaken, int score) {
    namespace keys = PreferenceKeys;
    platform::Preferences& prefs = runtime().prefs();
    const std::string highscoreKey = keys::Compose(keys::kMergeMode, keys::kHighscore);
    // Read before the new score is stored and kept until the end: the kNewBest report below
    // compares against this old value, and a fresh read there would find the score already equal
    // to it.
    const int best = prefs.GetInt(highscoreKey, 0);
    // A result of 0 points and 0 moves is not counted as a played game. AttemptMove counts a move
    // before it broadcasts it, so a game ended by the stuck test has at least one.
    if (score > 0 || movesUsed > 0) {
        keys::AddToCounter(prefs, keys::Compose(keys::kMergeMode, keys::kGamesPlayed), 1);
    }
    // Strictly greater: repeating a best of 500 with another 500 neither writes the record nor
    // reports a new best.
    if (best < score) {
        prefs.SetInt(highscoreKey, score);
    }
    // Stored whether or not an XP panel is set; the panel further down only receives `old` and the
    // score.
    const int old = keys::AddEarnedXP(prefs, keys::kMergeMode, score);

    object().SendMessageUpwards("MusicChanger", std::string("victory"));
    // Everything that fades in later gets Idle before the screen is toggled, so each reveal begins
    // from the same state, also after an earlier game.
    Show::Trigger(Stat1Animation, "Idle");
    Show::Trigger(Stat2Animation, "Idle");
    Show::Trigger(Stat3Animation, "Idle");
    Show::Trigger(ButtonContainerAnimation, "Idle");
    SetText(HighestLevel, higestLevel);
    SetText(MovesText, std::to_string(movesUsed));
    SetText(TimeText, timeTaken);
    // The message carries this object so that the receiver knows which screen to toggle. It is a
    // toggle and not an open, hence the test of the active state below.
    object().SendMessageUpwards("ToggleScreen", &object());
    if (XPLoader != nullptr) {
        XPLoader->Init(old, score);
    }
    // A shell that toggled this screen shut again (it was already open) leaves nothing to fade.
    if (object().activeInHierarchy()) {
        // The sequence begins with a wait, so this call goes on and both reports are sent before
        // the first row appears.
        StartSequence(DelayedEndGameStats(), "DelayedEndGameStats");
    }
    ReportPlay(runtime(), PlayEvent::kMergeGameOver, score);
    if (best < score) {
        ReportPlay(runtime(), PlayEvent::kNewBest, score);
    }
}

// Each wait is counted from the previous step, so changing kBetweenRows shifts all later rows and
// the buttons as well.
platform::Sequence EndGameControllerTovik::DelayedEndGameStats() {
    co_await platform::WaitSeconds{kBeforeRows};
    FadeInRow(Stat1Animation);
    co_await platform::WaitSeconds{kBetweenRows};
    FadeInRow(Stat2Animation);
    co_await platform::WaitSeconds{kBetweenRows};
    FadeInRow(Stat3Animation);
    co_await platform::WaitSeconds{kBetweenRows};
    // Triggered directly instead of through FadeInRow because the buttons come in without the row
    // sound.
    Show::Trigger(ButtonContainerAnimation, "FadeIn");
}

void EndGameControllerTovik::FadeInRow(platform::Animator* row) {
    Show::Trigger(row, "FadeIn");
    PlaySoundUpwards(object(), StatSFX);
}

// Leaves the texts, rows and stored records as they are; only the buttons are reset and faded in.
void EndGameControllerTovik::GameOver() {
    Show::Trigger(ButtonContainerAnimation, "Idle");
    object().SendMessageUpwards("MusicChanger", std::string("loss"));
    object().SendMessageUpwards("ToggleScreen", &object());
    // As in EndGameStats, the toggle may have closed the screen, and then there is nothing to
    // fade.
    if (object().activeInHierarchy()) {
        StartSequence(DelayedGameOver(), "DelayedGameOver");
    }
}

// With no rows to wait for, the buttons come in at 1.33 seconds instead of 2.83.
platform::Sequence EndGameControllerTovik::DelayedGameOver() {
    co_await platform::WaitSeconds{kBeforeRows};
    Show::Trigger(ButtonContainerAnimation, "FadeIn");
}

// Returns before the picture is taken, since the capture has to wait for the end of the frame.
void EndGameControllerTovik::share() {
    StartSequence(TakeSSAndShare(), "TakeSSAndShare");
}

platform::Sequence EndGameControllerTovik::TakeSSAndShare() {
    // Only once this frame has been drawn completely does the screen show the whole end screen.
    co_await platform::EndOfFrame{};
    ShareScreenshot(runtime(), LanguageBrokerRef, ShareSubject, ShareText);
}
