#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/sound_clip.h"
#include "platform/core/event.h"
#include "platform/core/reflection.h"

namespace platform {
class Animator;
class AudioSource;
}  // namespace platform

// Follows the player's progress in either game and unlocks an achievement the moment play earns
// it: stores 1 under "Achievement" + Uid and the day, written the current language's way, under
// "AchievementDate" + Uid — once; an unlocked achievement stays so until the store is erased.
// Each unlock then shows a short notice with a sound, one after another.
//
// What earns an achievement is data, one rule per Uid:
//   "Counters"  the sum of the stored whole numbers named in Sources reaches AtLeast;
//   "Mastery"   the mastery level of any XP total named in Sources reaches AtLeast;
//   "Moment"    a moment of play named in Sources (shared/play_events.h) is reported with a
//               measure of AtLeast or more.
// Counters and mastery are checked whenever one of their keys is written, and once when the
// tracker starts, so progress made before it existed still counts. Titles and icons for the
// notice come from the scene's achievement board.
class AchievementTracker : public platform::Component {
    PLATFORM_COMPONENT(AchievementTracker);

    struct Rule {
        std::string Uid;
        std::string Kind;
        std::vector<std::string> Sources;
        int AtLeast = 1;
        static void Describe(platform::RecordBuilder<Rule>& r);
    };

    std::vector<Rule> Rules;
    platform::Animator* Notice = nullptr;  // plays NoticeState for every unlock
    std::string NoticeState = "Show";
    float NoticeSeconds = 2.8f;  // how long one notice stays
    platform::Object* NoticeTitle = nullptr;
    platform::Object* NoticeIcon = nullptr;
    platform::AudioSource* SoundSource = nullptr;
    const platform::SoundClip* UnlockSound = nullptr;

    bool IsUnlocked(std::string uid);
    // Unlocks at once, whatever the rules say; false when it was unlocked already.
    bool Unlock(std::string uid);

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;

  private:
    void KeyChanged(std::string_view key);
    void StoreCleared();
    void MomentReported(std::string_view moment, int measure);
    void CheckStoredProgress(std::string_view changedKey);
    bool Earned(const Rule& rule) const;
    void ShowNotice(const std::string& uid);

    platform::Event<std::string_view>::Connection keyChanged_;
    platform::Event<>::Connection cleared_;
    platform::Event<std::string_view, int>::Connection moments_;
    std::deque<std::string> waiting_;  // unlocked, notice not shown yet
    double noticeEndsAt_ = -1;         // unscaled time; below 0 while no notice is up
};
