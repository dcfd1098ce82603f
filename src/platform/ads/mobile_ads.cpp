/*
 * Keeps the global ad settings and language, and delivers initialisation callbacks by counting
 * frames. Initialize only queues an entry; BeginFrame counts the queue down and makes the calls,
 * and SceneUnloading empties it. Banners read the configuration when they load, so a new one does
 * not alter a banner already on show.
 */
#include "platform/ads/mobile_ads.h"

#include "platform/core/log.h"

namespace platform::ads {

namespace {

std::string Tag(const std::optional<bool>& tag) {
    return tag ? (*tag ? "yes" : "no") : "unspecified";
}

}  // namespace

bool RequestConfiguration::AllowsPersonalised() const {
    // An unset tag counts as false, so an untouched configuration allows personalised banners.
    return !tagForChildDirectedTreatment.value_or(false) &&
           !tagForUnderAgeOfConsent.value_or(false);
}

std::string RequestConfiguration::Describe() const {
    return "rating " + maxAdContentRating.value_or("unspecified") + ", child-directed " +
           Tag(tagForChildDirectedTreatment) + ", under age of consent " +
           Tag(tagForUnderAgeOfConsent);
}

RequestConfiguration::Builder& RequestConfiguration::Builder::SetMaxAdContentRating(
    std::string rating) {
    config_.maxAdContentRating = std::move(rating);
    return *this;
}

RequestConfiguration::Builder& RequestConfiguration::Builder::SetTagForChildDirectedTreatment(
    bool tag) {
    config_.tagForChildDirectedTreatment = tag;
    return *this;
}

RequestConfiguration::Builder& RequestConfiguration::Builder::SetTagForUnderAgeOfConsent(bool tag) {
    config_.tagForUnderAgeOfConsent = tag;
    return *this;
}

MobileAds::MobileAds(Runtime& runtime) : runtime_(runtime) {
    runtime_.AddSystem(this);
}

MobileAds::~MobileAds() {
    runtime_.RemoveSystem(this);
}

MobileAds& MobileAdsOf(Runtime& runtime) {
    return runtime.Service<MobileAds>();
}

void MobileAds::SetRequestConfiguration(RequestConfiguration config) {
    config_ = std::move(config);
}

void MobileAds::SetLanguage(std::string language) {
    if (language == language_) {
        return;
    }
    // Stored before the broadcast because listeners read language() back while they redraw.
    language_ = std::move(language);
    languageChanged_.Broadcast();
}

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    log::Info("ads: initialising with " + config_.Describe());
    // The status copies the configuration now, so later changes do not reach this callback.
    pending_.push_back({kInitFrames, InitializationStatus{true, config_}, std::move(onComplete)});
}

void MobileAds::BeginFrame(Runtime&) {
    // Taken out before calling: a callback may initialise again, which waits its own frames.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // An entry queued with 3 goes to 2, 1, 0 and falls due on the third BeginFrame.
        if (--it->framesLeft <= 0) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : due) {
        // Set before the call so that the callback already sees initialized() as true; it is set
        // even when no callback was given.
        initialized_ = true;
        if (p.onComplete) {
            p.onComplete(p.status);
        }
    }
}

void MobileAds::SceneUnloading(Runtime&) {
    pending_.clear();
}

}  // namespace platform::ads
