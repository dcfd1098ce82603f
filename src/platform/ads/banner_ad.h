#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/house_banners.h"
#include "platform/core/binding.h"
#include "platform/core/event.h"
#include "platform/core/reflection.h"

namespace platform {
class Shape;
class Text;
}  // namespace platform

namespace platform::ads {

// The banner ad object of a scene (the games name it "Banner Ad"). Loading requests a banner
// under the global request configuration and shows it; destroying takes it away. What is shown
// is a house banner, as data for the toolkit to draw, in the language the app speaks.
class BannerAd : public Component {
    PLATFORM_COMPONENT(BannerAd);

    std::string AdUnitId = "house-banner";
    // Where a shown banner is drawn: the view is shown with the banner's colours and words, and
    // hidden while no banner is on show. Each part may be left out.
    Object* View = nullptr;
    Shape* Strip = nullptr;
    Text* Headline = nullptr;
    Text* Body = nullptr;
    Shape* ActionBox = nullptr;
    Text* ActionLabel = nullptr;
    // What the banner's button does: every binding is called with the scene of the game the
    // shown banner advertises (OtherGame for a banner of both games), as a scene switch's
    // argument.
    std::vector<Binding> OnFollow;
    std::string OtherGame;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void LoadAd();
    void DestroyAd();
    // The banner's button: leads to the advertised game; nothing while no banner is shown.
    void Follow();

    // The banner on show, or nullptr before a load and after a destroy.
    const HouseBanner* shown() const { return shown_; }
    int loadCount() const { return loads_; }

  private:
    void ShowBanner();

    const HouseBanner* shown_ = nullptr;
    Event<>::Connection languageChanged_;
    int loads_ = 0;
};

// Finds the banner ad object by name in the scene and loads or destroys its ad. A missing object,
// or one without a BannerAd, is an error in the platform log and false.
bool LoadBannerNamed(Runtime& runtime, std::string_view objectName = "Banner Ad");
bool DestroyBannerNamed(Runtime& runtime, std::string_view objectName = "Banner Ad");

void RegisterAdComponents(ClassRegistry& registry);

}  // namespace platform::ads
