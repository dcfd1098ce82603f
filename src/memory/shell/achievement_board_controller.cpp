#include "memory/shell/achievement_board_controller.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "shared/language_broker.h"
#include "shared/languages.h"
#include "shared/preference_keys.h"
#include "shared/scene_lookup.h"
#include "shared/show.h"
#include "shared/text_case.h"

namespace {

// Children of an entry, by position.
constexpr size_t kLockedFace = 0;
constexpr size_t kUnlockedFace = 1;
constexpr size_t kHiddenFace = 2;
// Children of the locked face.
constexpr size_t kLockedDescription = 0;
constexpr size_t kLockedTitle = 1;
// Children of the unlocked face.
constexpr size_t kUnlockedDate = 0;
constexpr size_t kUnlockedDescription = 1;
constexpr size_t kUnlockedTitle = 2;
constexpr size_t kUnlockedIcon = 3;

platform::Object* ChildAt(platform::Object* parent, size_t index) {
    return parent != nullptr ? parent->child(index) : nullptr;
}

}  // namespace

void AchievementBoardController::Achievement::Describe(platform::RecordBuilder<Achievement>& r) {
    r.Field("Icon", &Achievement::Icon);
    r.Field("Uid", &Achievement::Uid);
    r.Field("Title", &Achievement::Title);
    r.Field("Description", &Achievement::Description);
    r.Field("isHidden", &Achievement::isHidden);
}

void AchievementBoardController::Describe(platform::ClassBuilder<AchievementBoardController>& c) {
    c.Field("Template", &AchievementBoardController::Template);
    c.Field("SliderText", &AchievementBoardController::SliderText);
    c.Field("SliderFill", &AchievementBoardController::SliderFill);
    c.Field("AchievementPool", &AchievementBoardController::AchievementPool);
    c.Field("AchievementsCounter", &AchievementBoardController::AchievementsCounter);
    c.Operation("EvaluateAchievements", &AchievementBoardController::EvaluateAchievements);
    c.Operation("EvaluateSlider", &AchievementBoardController::EvaluateSlider);
}

void AchievementBoardController::EvaluateAchievements() {
    AchievementsCounter = 0;

    // Destruction waits for the end of the frame, and until then a destroyed object still counts
    // among its parent's children: the old entries leave the board now, hidden, so a build right
    // after this one, and the layout, see only the new entries.
    for (size_t i = object().childCount(); i-- > 0;) {
        platform::Object* entry = object().child(i);
        if (entry == Template) {
            continue;  // a prototype placed below the board by mistake must survive the build
        }
        entry->SetActive(false);
        entry->SetParent(nullptr, false);
        runtime().Destroy(entry);
    }

    if (Template == nullptr) {
        if (!AchievementPool.empty()) {
            platform::log::Warning("the achievement board on " + object().Path() +
                                   " has no entry template");
        }
        EvaluateSlider();
        return;
    }

    const platform::Preferences& prefs = runtime().prefs();
    const std::string langCode =
        prefs.GetString(PreferenceKeys::kLangCode, PreferenceKeys::kDefaultLangCode);
    LanguageBroker* language = SceneLookup::FindInScene<LanguageBroker>(runtime());
    // Titles and descriptions may be keys of the language tables; the broker hands a text that is
    // no key back unchanged.
    const auto capitals = [&](const std::string& text) {
        return UpperCase(language != nullptr ? language->GetWords(text) : text, langCode);
    };

    for (const Achievement& achievement : AchievementPool) {
        platform::Object* entry = runtime().Instantiate(*Template, &object());
        // Named after its achievement, so testers and tools find an entry by path.
        if (!achievement.Uid.empty()) {
            entry->SetName(achievement.Uid);
        }
        entry->SetActive(true);
        platform::Object* locked = ChildAt(entry, kLockedFace);
        platform::Object* unlocked = ChildAt(entry, kUnlockedFace);
        platform::Object* hidden = ChildAt(entry, kHiddenFace);
        const std::string title = capitals(achievement.Title);
        const std::string description = capitals(achievement.Description);

        Show::Text(ChildAt(locked, kLockedDescription), description);
        Show::Text(ChildAt(locked, kLockedTitle), title);
        Show::Shown(locked, !achievement.isHidden);
        Show::Shown(unlocked, false);
        Show::Shown(hidden, achievement.isHidden);

        const std::string key =
            PreferenceKeys::Compose(PreferenceKeys::kAchievement, achievement.Uid);
        if (prefs.HasKey(key) && prefs.GetInt(key) == 1) {
            ++AchievementsCounter;
            Show::Shown(locked, false);
            Show::Shown(unlocked, true);
            Show::Shown(hidden, false);
            const std::string date = prefs.GetString(
                PreferenceKeys::Compose(PreferenceKeys::kAchievementDate, achievement.Uid));
            Show::Text(ChildAt(unlocked, kUnlockedDate),
                       UpperCase(Languages::ShownDate(langCode, date), langCode));
            Show::Text(ChildAt(unlocked, kUnlockedDescription), description);
            Show::Text(ChildAt(unlocked, kUnlockedTitle), title);
            Show::Picture(ChildAt(unlocked, kUnlockedIcon), achievement.Icon);
        }
    }

    EvaluateSlider();
}

void AchievementBoardController::EvaluateSlider() {
    const int count = static_cast<int>(AchievementPool.size());
    Show::Text(SliderText, std::to_string(AchievementsCounter) + " / " + std::to_string(count));
    if (SliderFill == nullptr) {
        return;
    }
    if (auto* bar = SliderFill->GetComponent<platform::Slider>()) {
        bar->MinValue = 0;
        bar->MaxValue = 100;
        bar->SetValue(count > 0 ? static_cast<float>(AchievementsCounter * 100 / count) : 0.0f);
    }
}
