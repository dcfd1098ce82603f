/*
 * Start turns the stored age and advertising choice into the service's request configuration,
 * passes that and the language on, and then initialises the service, whose callback loads the
 * banner. While enabled, the component also listens for changed preferences and forwards a new
 * language code; a changed age or choice is not picked up, as both are read in Start alone.
 */
#include "frame/ads_broker.h"

#include "platform/ads/banner_ad.h"
#include "platform/ads/mobile_ads.h"
#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "shared/preference_keys.h"

void AdsBroker::Describe(platform::ClassBuilder<AdsBroker>& c) {
    c.Field("banner", &AdsBroker::banner);
    c.Field("isUnderage", &AdsBroker::isUnderage);
    c.Field("usePersonalizedAds", &AdsBroker::usePersonalizedAds);
    c.Operation("LoadBanner", &AdsBroker::LoadBanner);
    c.Operation("DestroyBanner", &AdsBroker::DestroyBanner);
}

void AdsBroker::Start() {
    platform::Preferences& prefs = runtime().prefs();
    // With no stored age the player counts as a minor; with no stored choice, personalisation
    // counts as allowed.
    isUnderage = prefs.GetInt("PlayerAge", 1) < 18;
    // The raw number is kept beside the flag for the branch below. A value other than 1 counts as
    // a refusal.
    const int choice = prefs.GetInt("UsePersonalizedAds", 1);
    usePersonalizedAds = choice == 1;

    platform::ads::RequestConfiguration::Builder builder;
    // A minor gets all three limits whatever the choice was. An adult who refused gets the consent
    // tag alone, and an adult who agreed gets a configuration with nothing set.
    if (isUnderage) {
        builder.SetMaxAdContentRating(platform::ads::kRatingG);
        builder.SetTagForChildDirectedTreatment(true);
        builder.SetTagForUnderAgeOfConsent(true);
    } else if (choice != 1) {
        builder.SetTagForUnderAgeOfConsent(true);
    }
    platform::ads::MobileAds& ads = platform::ads::MobileAdsOf(runtime());
    ads.SetRequestConfiguration(builder.Build());
    TellLanguage();
    // The callback arrives frames later; it holds on to the runtime, not to this component, which
    // may be gone by then.
    ads.Initialize([&runtime = runtime()](const platform::ads::InitializationStatus&) {
        platform::ads::LoadBannerNamed(runtime, "Banner Ad");
    });
}

void AdsBroker::OnEnable() {
    keyChanged_ = runtime().prefs().changed().Subscribe<&AdsBroker::KeyChanged>(this);
}

// The subscription holds this component's address, so it must not outlast the enabled state.
void AdsBroker::OnDisable() {
    keyChanged_.Disconnect();
}

void AdsBroker::KeyChanged(std::string_view key) {
    if (key == PreferenceKeys::kLangCode) {
        TellLanguage();
    }
}

void AdsBroker::TellLanguage() {
    platform::ads::MobileAdsOf(runtime()).SetLanguage(
        runtime().prefs().GetString(PreferenceKeys::kLangCode, PreferenceKeys::kDefaultLangCode));
}

void AdsBroker::LoadBanner() {
    platform::ads::LoadBannerNamed(runtime(), "Banner Ad");
}

void AdsBroker::DestroyBanner() {
    platform::ads::DestroyBannerNamed(runtime(), "Banner Ad");
}
