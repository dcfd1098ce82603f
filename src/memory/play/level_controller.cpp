/*
 * Steers a run through its levels: builds each layout, keeps the clock, the flip count and the XP
 * totals, and decides when the run is lost or won. SetMode comes first, since InitLevel picks
 * texts and limits by Mode. The board then reports flips to FlippedCard and a finished level to
 * LevelSuccess or GameSuccess, while Update runs the clock. Both losing and winning pass through
 * EndGame, which shows the result and resets the run. Timer and Flips add up over the levels;
 * Moves and CountDown start anew in the modes they limit.
 */
#include "memory/play/level_controller.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "memory/play/card_board_controller.h"
#include "memory/shell/end_game_controller.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "shared/language_broker.h"
#include "shared/play_events.h"
#include "shared/preference_keys.h"
#include "shared/settings_broker.h"
#include "shared/settings_controller.h"

namespace {
// Longer than the 0.75 s after which a wrong pair turns back and the 0.7 s after which a won level
// is reported, so both have happened before the last flip is judged.
constexpr float kLastFlipGrace = 1.1f;
// The count-down starts one second above the limit, so the game ends a tenth of a second after
// 00:00 is first shown.
constexpr float kCountDownEnd = 0.9f;

std::string TwoDigits(long value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, value < 0 ? "-%02ld" : "%02ld", std::labs(value));
    return buffer;
}
}  // namespace

void LevelController::Describe(platform::ClassBuilder<LevelController>& c) {
    c.Field("LanguageBrokerRef", &LevelController::LanguageBrokerRef);
    c.Field("LevelIndicatorTemplate", &LevelController::LevelIndicatorTemplate);
    c.Field("ClockText", &LevelController::ClockText);
    c.Field("FlipText", &LevelController::FlipText);
    c.Field("EndGameScreen", &LevelController::EndGameScreen);
    c.Field("DangerText", &LevelController::DangerText);
    c.Field("SafeText", &LevelController::SafeText);
    c.Field("LevelLayouts", &LevelController::LevelLayouts);
    c.Field("LevelContainer", &LevelController::LevelContainer);
    c.Field("SpritePool", &LevelController::SpritePool);
    c.Field("EndGameController", &LevelController::EndGameController);
    c.Field("CardBoardController", &LevelController::CardBoardController);
    c.Field("SettingsControllerRef", &LevelController::SettingsControllerRef);
    c.Field("SettingsBroker", &LevelController::SettingsBroker);
    c.Field("levelIndicator", &LevelController::levelIndicator);
    c.Field("Level", &LevelController::Level);
    c.Field("Mode", &LevelController::Mode);
    c.Field("Timer", &LevelController::Timer);
    c.Field("CountDown", &LevelController::CountDown);
    c.Field("Clock", &LevelController::Clock);
    c.Field("Flips", &LevelController::Flips);
    c.Field("Moves", &LevelController::Moves);
    c.Field("LevelSucessBool", &LevelController::LevelSucessBool);
    c.Field("ConfirmedPairXP", &LevelController::ConfirmedPairXP);
    c.Field("PairXP", &LevelController::PairXP);
    c.Field("LevelXP", &LevelController::LevelXP);
    c.Field("paused", &LevelController::paused);
    c.Operation("SetMode", &LevelController::SetMode);
    c.Operation("InitLevel", &LevelController::InitLevel);
    c.Sequence("FlippedCard", &LevelController::FlippedCard);
    c.Operation("LevelSuccess", &LevelController::LevelSuccess);
    c.Operation("GameSuccess", &LevelController::GameSuccess);
    c.Operation("EndGame", &LevelController::EndGame);
    c.Operation("AnnounceLevel", &LevelController::AnnounceLevel);
    c.Operation("EvaluateStatistics", &LevelController::EvaluateStatistics);
    c.Operation("Pause", &LevelController::Pause);
    c.Operation("Unpause", &LevelController::Unpause);
    c.Operation("Advance", &LevelController::Advance);
    c.Operation("ReportPairXP", &LevelController::ReportPairXP);
    c.Operation("ConfirmPairXP", &LevelController::ConfirmPairXP);
    c.Operation("ReportLevelXP", &LevelController::ReportLevelXP);
    c.Operation("GetSpritePool", &LevelController::GetSpritePool);
    c.Operation("GetNoOfLevels", &LevelController::GetNoOfLevels);
}

// Fractions are dropped and minutes do not roll over into hours: 125.7 s gives 02:05 and 3725 s
// gives 62:05.
std::string LevelController::GetConvertedTime(float seconds) {
    const long minutes = static_cast<long>(std::floor(seconds / 60.0f));
    // fmod keeps the sign of the time, as the clock text always has.
    const long rest = static_cast<long>(std::floor(std::fmod(seconds, 60.0f)));
    return TwoDigits(minutes) + ":" + TwoDigits(rest);
}

void LevelController::Start() {
    FindEndGameController();
    Level = 1;
    Timer = 0;
    Flips = 0;
    CountDown = BoardTimeLimit();
}

// Timer runs in each mode because the statistics need it; hard mode also runs CountDown and shows
// that instead.
void LevelController::Update() {
    if (paused) {
        return;
    }
    const float delta = runtime().time().deltaTime;
    Timer += delta;
    if (Mode == "hard") {
        CountDown -= delta;
        Clock = GetConvertedTime(CountDown);
        if (CountDown <= kCountDownEnd) {
            ReportPlay(runtime(), PlayEvent::kTimeUp, Level);
            EndGame();
        }
    } else {
        Clock = GetConvertedTime(Timer);
    }
    ShowText(ClockText, Clock);
}

// Call this before InitLevel. The message uses inputMode before the move can empty it, and the
// best level is read after Mode is set because the key is built from Mode.
void LevelController::SetMode(std::string inputMode) {
    ConfirmedPairXP = 0;
    PairXP = 0;
    LevelXP = 0;
    object().SendMessageUpwards("SetBackground", inputMode);
    Mode = std::move(inputMode);
    bestLevelAtStart_ =
        runtime().prefs().GetInt(PreferenceKeys::Compose(Mode, PreferenceKeys::kBestLevel), 0);
}

// The layout is chosen by Level, so Level has to be set before the call, as LevelSuccess does.
// Level counts from 1 and the list from 0, so level 3 uses entry 2.
void LevelController::InitLevel(int requestedLevel) {
    FindEndGameController();
    if (LevelContainer != nullptr) {
        for (size_t i = 0; i < LevelContainer->childCount(); ++i) {
            runtime().Destroy(LevelContainer->child(i));
        }
    }
    if (Level < 1 || Level > GetNoOfLevels() || LevelLayouts[Level - 1] == nullptr) {
        platform::log::Error("LevelController: no layout for level " + std::to_string(Level));
        return;
    }
    platform::Object* layout =
        runtime().Instantiate(LevelLayouts[static_cast<size_t>(Level - 1)]->root(), LevelContainer);
    // Must be set before the texts below: the flip budget and the time limit are read from the new
    // board.
    CardBoardController = layout->GetComponent<::CardBoardController>();

    // Both texts go back to SafeText first, then the one that limits the mode turns to DangerText:
    // flips in normal, the clock in hard.
    TintText(FlipText, SafeText);
    TintText(ClockText, SafeText);
    if (Mode == "easy") {
        ShowText(FlipText, CountWords(Flips, "flips_made"));
    } else if (Mode == "normal") {
        Moves =
            CardBoardController != nullptr ? CardBoardController->GetLevelMoves(requestedLevel) : 0;
        ShowText(FlipText, CountWords(Moves, "flips_left"));
        TintText(FlipText, DangerText);
    } else if (Mode == "hard") {
        TintText(ClockText, DangerText);
        ShowText(FlipText, CountWords(Flips, "flips_made"));
        CountDown = BoardTimeLimit();
    }
    if (CardBoardController != nullptr) {
        CardBoardController->InitLevel(requestedLevel, Mode);
    }
    AnnounceLevel(requestedLevel);
    ReportPlay(runtime(), PlayEvent::kLevelStarted, requestedLevel);
    // With the settings open, paused is left alone, so a clock stopped by LevelSuccess does not
    // start behind them.
    if (!SettingsVisible()) {
        paused = false;
    }
}

// The board sends this once per turned card. finishedLevel is true when a board has been cleared,
// even if the level has more boards.
platform::Sequence LevelController::FlippedCard(bool finishedLevel) {
    ++Flips;
    LevelSucessBool = finishedLevel;
    if (Mode != "normal") {
        ShowText(FlipText, CountWords(Flips, "flips_made"));
        co_return;
    }
    --Moves;
    ShowText(FlipText, CountWords(Moves, "flips_left"));
    // With a budget of 6, the sixth flip leaves 0 and starts the wait below; a seventh gives -1
    // and ends the run at once.
    if (Moves < 0) {
        ReportPlay(runtime(), PlayEvent::kOutOfFlips, Level);
        EndGame();
        co_return;
    }
    if (Moves == 0) {
        const int level = Level;
        co_await platform::WaitSeconds{kLastFlipGrace};
        // A level completed during the wait has its own budget now; a quick first flip there
        // must not be judged by this level's last flip.
        if (Level != level) {
            co_return;
        }
        // Clearing a board with the last flip keeps the run alive at 0 flips; the next card then
        // takes Moves to -1.
        if (!LevelSucessBool || Moves < 0) {
            ReportPlay(runtime(), PlayEvent::kOutOfFlips, Level);
            EndGame();
        }
    }
}

// The order matters: the clock stops first, and the statistics and the report need the finished
// level's number, so Level rises after them and before InitLevel.
void LevelController::LevelSuccess() {
    auto& prefs = runtime().prefs();
    PreferenceKeys::AddToCounter(prefs,
                                 PreferenceKeys::Compose(Mode, PreferenceKeys::kFinishedLevels), 1);
    paused = true;
    LevelSucessBool = true;
    EvaluateStatistics();
    ReportPlay(runtime(), PlayEvent::kLevelCleared, Level);
    ++Level;
    InitLevel(Level);
}

void LevelController::GameSuccess() {
    auto& prefs = runtime().prefs();
    PreferenceKeys::AddToCounter(prefs,
                                 PreferenceKeys::Compose(Mode, PreferenceKeys::kFinishedLevels), 1);
    PreferenceKeys::AddToCounter(prefs, PreferenceKeys::Compose(Mode, PreferenceKeys::kFullRuns),
                                 1);
    paused = true;
    EvaluateStatistics();
    // EndGame sets Level back to 1, so the number for the report is saved first.
    const int levels = Level;
    EndGame();
    ReportPlay(runtime(), PlayEvent::kFullRun, levels);
}

// LevelXP grows by the level's number: finishing levels 1, 2 and 3 gives 1 + 2 + 3 = 6. Timer and
// Flips are passed on as totals of the run so far.
void LevelController::EvaluateStatistics() {
    LevelXP += Level;
    ConfirmedPairXP += PairXP;
    PreferenceKeys::RecordCompletedLevel(runtime().prefs(), Mode, Level, Timer, Flips);
}

void LevelController::EndGame() {
    object().SendMessageUpwards("MusicChanger", std::string("none"));
    if (EndGameController != nullptr) {
        if (Level >= 2) {
            EndGameController->EndGameStats(std::to_string(Level), std::to_string(Flips),
                                            GetConvertedTime(Timer), ConfirmedPairXP + LevelXP);
        } else {
            EndGameController->GameOver();
        }
    }
    ReportNewBest();
    Level = 1;
    Timer = 0;
    Flips = 0;
    // In hard mode, a spent CountDown left as it is would report the time up again on the next
    // unpaused frame.
    CountDown = BoardTimeLimit();
}

// Compares the stored best with the one read in SetMode. Raising bestLevelAtStart_ keeps a later
// run from reporting it again: going from 3 to a stored 5 reports 5 once.
void LevelController::ReportNewBest() {
    const int best =
        runtime().prefs().GetInt(PreferenceKeys::Compose(Mode, PreferenceKeys::kBestLevel), 0);
    if (best > bestLevelAtStart_) {
        bestLevelAtStart_ = best;
        ReportPlay(runtime(), PlayEvent::kNewBest, best);
    }
}

void LevelController::AnnounceLevel(int level) {
    if (levelIndicator != nullptr) {
        runtime().Destroy(levelIndicator);
        // Cleared because the return below may leave no new indicator, and the next call would
        // then destroy the old one a second time.
        levelIndicator = nullptr;
    }
    if (LevelIndicatorTemplate == nullptr) {
        return;
    }
    levelIndicator = runtime().Instantiate(LevelIndicatorTemplate->root(), &object());
    if (auto* canvas = levelIndicator->GetComponent<platform::Canvas>()) {
        canvas->SortingLayer = "UI";
    }
    levelIndicator->SendMessage("SetLevelLabel", Words("level"));
    levelIndicator->SendMessage("SetLevel", level);
}

void LevelController::Advance() {
    if (CardBoardController != nullptr) {
        CardBoardController->Advance();
    }
}

std::string LevelController::Words(std::string_view key) const {
    return LanguageBrokerRef != nullptr ? LanguageBrokerRef->GetWords(std::string(key))
                                        : std::string(key);
}

// Without a broker the raw key is joined on, so 3 and flips_made show as 3flips_made.
std::string LevelController::CountWords(int count, const char* key) const {
    return LanguageBrokerRef != nullptr ? LanguageBrokerRef->CountWords(count, key)
                                        : std::to_string(count) + key;
}

bool LevelController::SettingsVisible() const {
    return SettingsControllerRef != nullptr && SettingsControllerRef->GetIsVisible();
}

// While there is no board the limit is 0; InitLevel sets the real one in hard mode once the layout
// exists.
float LevelController::BoardTimeLimit() const {
    return CardBoardController != nullptr ? CardBoardController->GetLevelTime(Level) : 0.0f;
}

void LevelController::ShowText(platform::Object* holder, const std::string& text) const {
    if (holder == nullptr) {
        return;
    }
    if (auto* shown = holder->GetComponent<platform::Text>()) {
        shown->SetText(text);
    }
}

void LevelController::TintText(platform::Object* holder, platform::Color color) const {
    if (holder == nullptr) {
        return;
    }
    if (auto* shown = holder->GetComponent<platform::Text>()) {
        shown->Color = color;
    }
}

// Called from both Start and InitLevel, so the pointer is set whichever runs first.
void LevelController::FindEndGameController() {
    if (EndGameScreen != nullptr) {
        EndGameController = EndGameScreen->GetComponent<::EndGameController>();
    }
}
