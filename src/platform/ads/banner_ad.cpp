/*
 * Picks a house banner under the current request configuration and paints it into the parts the
 * scene has wired up. LoadAd and DestroyAd change which banner is held and then call ShowBanner,
 * which does all the drawing; a language change reaches ShowBanner through an event. Follow hands
 * the held banner's scene to the OnFollow bindings. The functions at the end look the component up
 * by object name and forward to it.
 */
#include "platform/ads/banner_ad.h"

#include "platform/ads/mobile_ads.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/ui/shape.h"
#include "platform/ui/text.h"

namespace platform::ads {

namespace {

// A missing object and an object without the component both give nullptr and one error line; what
// is the verb in that line, such as "load".
BannerAd* FindBanner(Runtime& runtime, std::string_view objectName, const char* what) {
    Object* object = runtime.FindObject(objectName);
    BannerAd* banner = object != nullptr ? object->GetComponent<BannerAd>() : nullptr;
    if (banner == nullptr) {
        log::Error(std::string("ads: cannot ") + what + " a banner: " +
                   (object == nullptr ? "no object is named \"" : "no banner ad is on \"") +
                   std::string(objectName) + "\"");
    }
    return banner;
}

}  // namespace

void BannerAd::Describe(ClassBuilder<BannerAd>& c) {
    c.Field("AdUnitId", &BannerAd::AdUnitId);
    c.Field("View", &BannerAd::View);
    c.Field("Strip", &BannerAd::Strip);
    c.Field("Headline", &BannerAd::Headline);
    c.Field("Body", &BannerAd::Body);
    c.Field("ActionBox", &BannerAd::ActionBox);
    c.Field("ActionLabel", &BannerAd::ActionLabel);
    c.Field("OnFollow", &BannerAd::OnFollow);
    c.Field("OtherGame", &BannerAd::OtherGame);
    c.Operation("LoadAd", &BannerAd::LoadAd);
    c.Operation("DestroyAd", &BannerAd::DestroyAd);
    c.Operation("Follow", &BannerAd::Follow);
}

void BannerAd::Follow() {
    if (shown_ == nullptr) {
        return;
    }
    // "studio" names no scene and so takes OtherGame, while "try-merge" keeps its own
    // "lead-merge".
    const std::string& scene = shown_->scene.empty() ? OtherGame : shown_->scene;
    if (scene.empty()) {
        log::Warning("ads: the banner \"" + shown_->id + "\" on " + object().Path() +
                     " leads nowhere (no OtherGame)");
        return;
    }
    log::Info("ads: banner \"" + shown_->id + "\" followed to " + scene);
    InvokeAll(OnFollow, Value(scene));
}

void BannerAd::Awake() {
    ShowBanner();
}

void BannerAd::OnEnable() {
    // The connection is kept so that OnDisable can end the subscription; a change that arrives
    // with no banner held only hides the view again.
    languageChanged_ =
        MobileAdsOf(runtime()).languageChanged().Subscribe<&BannerAd::ShowBanner>(this);
}

void BannerAd::OnDisable() {
    languageChanged_.Disconnect();
}

void BannerAd::ShowBanner() {
    if (View != nullptr) {
        View->SetActive(shown_ != nullptr);
    }
    // Without a banner only the view is switched; the parts keep their last words and colours
    // until the next load overwrites them.
    if (shown_ == nullptr) {
        return;
    }
    const BannerWords& words = shown_->WordsIn(MobileAdsOf(runtime()).language());
    if (Strip != nullptr) {
        Strip->Top = shown_->background;
        // The bottom is the background moved 12 percent towards black, so a channel of 0.50
        // becomes 0.44.
        Strip->Bottom = Color::Lerp(shown_->background, {0, 0, 0, 1}, 0.12f);
    }
    if (Headline != nullptr) {
        Headline->SetText(words.headline);
        Headline->Color = shown_->text;
    }
    if (Body != nullptr) {
        Body->SetText(words.body);
        Body->Color = shown_->text;
    }
    if (ActionBox != nullptr) {
        ActionBox->Top = shown_->accent;
        ActionBox->Bottom = Color::Lerp(shown_->accent, {0, 0, 0, 1}, 0.15f);
    }
    if (ActionLabel != nullptr) {
        ActionLabel->SetText(words.action);
    }
}

void BannerAd::LoadAd() {
    const RequestConfiguration& config = MobileAdsOf(runtime()).requestConfiguration();
    // A personalised banner where the configuration allows one, in turn; else the house banner
    // that is picked for no one. A game on screen never advertises itself: where the banner
    // knows the other game, a banner that leads elsewhere is left out.
    std::vector<const HouseBanner*> choice;
    for (const HouseBanner* b : AllowedBanners(config)) {
        const bool advertisesThisGame =
            !OtherGame.empty() && !b->scene.empty() && b->scene != OtherGame;
        // The flags must be equal, so "studio" is passed over wherever personalised banners are
        // allowed. OtherGame "lead-merge" then leaves only "try-merge"; an empty OtherGame leaves
        // both personalised banners.
        if (b->personalised == config.AllowsPersonalised() && !advertisesThisGame) {
            choice.push_back(b);
        }
    }
    if (choice.empty()) {
        // This drops both filters above, for example when personalised banners are allowed but
        // OtherGame is a scene that no banner leads to.
        choice = AllowedBanners(config);
    }
    if (choice.empty()) {
        shown_ = nullptr;
        log::Warning("ads: no house banner fits " + config.Describe() + "; none shown");
        return;
    }
    // Successive loads rotate through the choice: with two banners, counts 0, 1, 2 give the first,
    // the second, the first. The empty check above keeps the divisor from being zero.
    shown_ = choice[static_cast<size_t>(loads_) % choice.size()];
    ++loads_;
    log::Info("ads: banner \"" + shown_->id + "\" shown on " + object().Path() + " (" +
              config.Describe() + ")");
    ShowBanner();
}

void BannerAd::DestroyAd() {
    shown_ = nullptr;
    ShowBanner();
}

bool LoadBannerNamed(Runtime& runtime, std::string_view objectName) {
    BannerAd* banner = FindBanner(runtime, objectName, "load");
    if (banner != nullptr) {
        banner->LoadAd();
    }
    return banner != nullptr;
}

bool DestroyBannerNamed(Runtime& runtime, std::string_view objectName) {
    BannerAd* banner = FindBanner(runtime, objectName, "destroy");
    if (banner != nullptr) {
        banner->DestroyAd();
    }
    return banner != nullptr;
}

void RegisterAdComponents(ClassRegistry& registry) {
    registry.Add<BannerAd>();
}

}  // namespace platform::ads
