/*
 * Unlocks achievements once stored progress or a moment of play meets a rule, and announces them.
 * Preference writes and reported moments come in through the subscriptions, are matched against
 * Rules and end in Unlock, which stores the date and the flag and puts the uid in waiting_. Update
 * empties that queue one notice at a time, so an unlock is stored at once while its notice may
 * follow seconds later. The stored flag alone decides whether an achievement is unlocked.
 */
#include "memory/shell/achievement_tracker.h"

#include <algorithm>
#include <ctime>

#include "memory/shell/achievement_board_controller.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "progression/mastery_levels_controller.h"
#include "shared/language_broker.h"
#include "shared/languages.h"
#include "shared/play_events.h"
#include "shared/preference_keys.h"
#include "shared/scene_lookup.h"
#include "shared/show.h"
#include "shared/text_case.h"

namespace keys = PreferenceKeys;

namespace {
// Rule kinds are compared with these exactly, case included. A new kind needs its own branch in
// the checks below and a place in the warning in Start.
constexpr std::string_view kCounters = "Counters";
constexpr std::string_view kMastery = "Mastery";
constexpr std::string_view kMoment = "Moment";

bool Names(const std::vector<std::string>& sources, std::string_view name) {
    return std::find(sources.begin(), sources.end(), name) != sources.end();
}

// The local calendar day of the runtime's clock: the wall clock in a window, the virtual clock
// (from --clock-ms) headless, so scripted runs write the same dates every time. Stored in no
// language's form: the board shows it in whichever language the player speaks then.
std::string Today(const platform::Runtime& runtime) {
    const std::time_t seconds = static_cast<std::time_t>(runtime.TickCountMs() / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
    return Languages::DateStamp(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}
}  // namespace

void AchievementTracker::Rule::Describe(platform::RecordBuilder<Rule>& r) {
    r.Field("Uid", &Rule::Uid);
    r.Field("Kind", &Rule::Kind);
    r.Field("Sources", &Rule::Sources);
    r.Field("AtLeast", &Rule::AtLeast);
}

void AchievementTracker::Describe(platform::ClassBuilder<AchievementTracker>& c) {
    c.Field("Rules", &AchievementTracker::Rules);
    c.Field("Notice", &AchievementTracker::Notice);
    c.Field("NoticeState", &AchievementTracker::NoticeState);
    c.Field("NoticeSeconds", &AchievementTracker::NoticeSeconds);
    c.Field("NoticeTitle", &AchievementTracker::NoticeTitle);
    c.Field("NoticeIcon", &AchievementTracker::NoticeIcon);
    c.Field("SoundSource", &AchievementTracker::SoundSource);
    c.Field("UnlockSound", &AchievementTracker::UnlockSound);
    c.Operation("IsUnlocked", &AchievementTracker::IsUnlocked);
    c.Operation("Unlock", &AchievementTracker::Unlock);
}

void AchievementTracker::OnEnable() {
    platform::Preferences& prefs = runtime().prefs();
    keyChanged_ = prefs.changed().Subscribe<&AchievementTracker::KeyChanged>(this);
    cleared_ = prefs.cleared().Subscribe<&AchievementTracker::StoreCleared>(this);
    moments_ =
        runtime().Service<PlayEvents>().reported().Subscribe<&AchievementTracker::MomentReported>(
            this);
}

void AchievementTracker::Start() {
    for (const Rule& rule : Rules) {
        if (rule.Kind != kCounters && rule.Kind != kMastery && rule.Kind != kMoment) {
            platform::log::Warning("achievement \"" + rule.Uid + "\" on " + object().Path() +
                                   " has the rule kind \"" + rule.Kind +
                                   "\", which is none of Counters, Mastery, Moment; play never "
                                   "unlocks it");
        }
    }
    // The empty key selects every Counters and Mastery rule. Moment rules get no such catch-up,
    // because the tracker keeps no record of past moments.
    CheckStoredProgress({});
}

void AchievementTracker::OnDisable() {
    keyChanged_.Disconnect();
    cleared_.Disconnect();
    moments_.Disconnect();
}

bool AchievementTracker::IsUnlocked(std::string uid) {
    const std::string key = keys::Compose(keys::kAchievement, uid);
    const platform::Preferences& prefs = runtime().prefs();
    // Only the value 1 counts as unlocked. The achievement board makes the same test, so the two
    // must change together.
    return prefs.HasKey(key) && prefs.GetInt(key) == 1;
}

bool AchievementTracker::Unlock(std::string uid) {
    // A counter stays above its threshold on later writes. This check keeps the first date and
    // stops a second notice from being queued.
    if (IsUnlocked(uid)) {
        return false;
    }
    platform::Preferences& prefs = runtime().prefs();
    // The date first: whoever hears the unlock finds it complete.
    prefs.SetString(keys::Compose(keys::kAchievementDate, uid), Today(runtime()));
    prefs.SetInt(keys::Compose(keys::kAchievement, uid), 1);
    platform::log::Info("achievement unlocked: " + uid);
    waiting_.push_back(std::move(uid));
    return true;
}

void AchievementTracker::KeyChanged(std::string_view key) {
    // The prefix covers the flag and the date key alike, so the two writes in Unlock do not start
    // another round over the rules. A rule whose source key began with it would be checked only at
    // Start.
    if (key.starts_with(keys::kAchievement)) {
        return;  // our own writes
    }
    CheckStoredProgress(key);
}

void AchievementTracker::StoreCleared() {
    // Drops the notices of unlocks the store no longer holds. A notice already up still runs out
    // its time.
    waiting_.clear();
}

void AchievementTracker::MomentReported(std::string_view moment, int measure) {
    for (const Rule& rule : Rules) {
        // With AtLeast 2, a measure of 1 fails while 2 or 3 passes. Several rules may name the
        // same moment, so the loop goes on after a match.
        if (rule.Kind == kMoment && measure >= rule.AtLeast && Names(rule.Sources, moment)) {
            Unlock(rule.Uid);
        }
    }
}

// Every stored-progress rule that reads the changed key (all of them for an empty key).
void AchievementTracker::CheckStoredProgress(std::string_view changedKey) {
    for (const Rule& rule : Rules) {
        if (rule.Kind != kCounters && rule.Kind != kMastery) {
            continue;
        }
        if (!changedKey.empty() && !Names(rule.Sources, changedKey)) {
            continue;
        }
        if (Earned(rule)) {
            Unlock(rule.Uid);
        }
    }
}

bool AchievementTracker::Earned(const Rule& rule) const {
    const platform::Preferences& prefs = runtime().prefs();
    if (rule.Kind == kCounters) {
        // Wider than the stored int, so two counters of 2,000,000,000 add up to 4,000,000,000
        // instead of overflowing.
        long long sum = 0;
        for (const std::string& key : rule.Sources) {
            sum += prefs.GetInt(key);
        }
        return sum >= rule.AtLeast;
    }
    auto* mastery = SceneLookup::FindInScene<MasteryLevelsController>(runtime());
    // No level can be worked out without the controller, so the rule stays unearned until a later
    // write or start checks it again.
    if (mastery == nullptr) {
        return false;
    }
    // Each XP total is judged alone: levels 3 and 4 do not meet AtLeast 5. An empty source list
    // never earns the rule.
    return std::any_of(rule.Sources.begin(), rule.Sources.end(), [&](const std::string& key) {
        return mastery->CalculateLevel(prefs.GetInt(key)) >= rule.AtLeast;
    });
}

void AchievementTracker::Update() {
    const double now = runtime().time().unscaledTime;
    // A notice shown at 10.0 with NoticeSeconds 2.8 holds the queue until 12.8. The clock is
    // unscaled, so slowing or stopping game time does not hold a notice on screen.
    if (noticeEndsAt_ >= 0 && now < noticeEndsAt_) {
        return;
    }
    noticeEndsAt_ = -1;
    if (waiting_.empty()) {
        return;
    }
    const std::string uid = waiting_.front();
    waiting_.pop_front();
    ShowNotice(uid);
    noticeEndsAt_ = now + NoticeSeconds;
}

void AchievementTracker::ShowNotice(const std::string& uid) {
    // The uid stands in as the title when the scene has no board or the board has no such entry.
    std::string title = uid;
    const platform::Picture* icon = nullptr;
    if (auto* board = SceneLookup::FindInScene<AchievementBoardController>(runtime())) {
        for (const auto& achievement : board->AchievementPool) {
            if (achievement.Uid == uid) {
                title = achievement.Title;
                icon = achievement.Icon;
                break;
            }
        }
    }
    if (auto* language = SceneLookup::FindInScene<LanguageBroker>(runtime())) {
        title = language->GetWords(title);
    }
    const std::string langCode =
        runtime().prefs().GetString(keys::kLangCode, keys::kDefaultLangCode);
    Show::Text(NoticeTitle, UpperCase(title, langCode));
    if (icon != nullptr) {
        Show::Picture(NoticeIcon, icon);
    }
    if (Notice != nullptr) {
        Notice->Play(NoticeState, -1, 0);
    }
    if (SoundSource != nullptr && UnlockSound != nullptr) {
        // Read anew for each notice, so a changed volume setting applies from the next one.
        SoundSource->SetVolume(runtime().prefs().GetFloat(keys::kSFXVolume, keys::kDefaultVolume));
        SoundSource->PlayOneShot(UnlockSound);
    }
}
