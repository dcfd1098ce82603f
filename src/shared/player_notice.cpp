/*
 * Shows notices from the platform's service on a label and drives the checks of a watched handler.
 * OnEnable subscribes to both events; Posted translates and displays, while Watching starts the
 * one polling sequence, guarded by checking_.
 */
#include "shared/player_notice.h"

#include "platform/anim/animator.h"
#include "platform/core/runtime.h"
#include "shared/language_broker.h"
#include "shared/scene_lookup.h"
#include "shared/show.h"

namespace {
constexpr float kCheckEvery = 0.1f;  // seconds between looks at a watched handler
}  // namespace

void PlayerNotice::Describe(platform::ClassBuilder<PlayerNotice>& c) {
    c.Field("Panel", &PlayerNotice::Panel);
    c.Field("PanelState", &PlayerNotice::PanelState);
    c.Field("Label", &PlayerNotice::Label);
    c.Sequence("WatchHandlers", &PlayerNotice::WatchHandlers);
}

std::string PlayerNotice::Compose(const std::string& text, const std::string& detail) {
    // Only the first "{}" is filled, and the detail is not searched again, so braces inside it
    // survive. An empty detail adds no line break.
    const size_t place = text.find("{}");
    if (place == std::string::npos) {
        return detail.empty() ? text : text + "\n" + detail;
    }
    return text.substr(0, place) + detail + text.substr(place + 2);
}

void PlayerNotice::OnEnable() {
    platform::Notices& notices = platform::NoticesOf(runtime());
    posted_ = notices.posted().Subscribe<&PlayerNotice::Posted>(this);
    watching_ = notices.watching().Subscribe<&PlayerNotice::Watching>(this);
    // A watch may have begun before this subscription, and its event would have been missed.
    if (notices.Watching()) {
        Watching();
    }
}

void PlayerNotice::OnDisable() {
    posted_ = {};
    watching_ = {};
    checking_ = false;  // a hidden object's sequences are gone
}

void PlayerNotice::Posted(const platform::Notice& notice) {
    // Without a broker in the scene, the key itself is shown.
    std::string text = notice.key;
    if (auto* language = SceneLookup::FindInScene<LanguageBroker>(runtime())) {
        text = language->GetWords(notice.key);
    }
    Show::Text(Label, Compose(text, notice.detail));
    if (Panel != nullptr) {
        Panel->Play(PanelState, -1, 0);
    }
}

void PlayerNotice::Watching() {
    if (!checking_) {
        // Set before the start, so that a loop ending at once can clear the flag without it being
        // set again afterwards.
        checking_ = true;
        StartSequence(WatchHandlers(), "WatchHandlers");
    }
}

platform::Sequence PlayerNotice::WatchHandlers() {
    platform::Notices& notices = platform::NoticesOf(runtime());
    while (notices.Check(runtime().time().unscaledTime)) {
        co_await platform::WaitSecondsRealtime{kCheckEvery};
    }
    checking_ = false;
}
