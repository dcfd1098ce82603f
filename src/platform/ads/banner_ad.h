#pragma once

#include <string>
#include <string_view>

#include "platform/ads/house_banners.h"
#include "platform/core/reflection.h"

namespace platform::ads {

// The banner ad object of a scene (the games name it "Banner Ad"). Loading requests a banner
// under the global request configuration and shows it; destroying takes it away. What is shown
// is a house banner, as data for the toolkit to draw.
class BannerAd : public Component {
    PLATFORM_COMPONENT(BannerAd);

    std::string AdUnitId = "house-banner";

    void LoadAd();
    void DestroyAd();

    // The banner on show, or nullptr before a load and after a destroy.
    const HouseBanner* shown() const { return shown_; }
    int loadCount() const { return loads_; }

  private:
    const HouseBanner* shown_ = nullptr;
    int loads_ = 0;
};

// Finds the banner ad object by name in the scene and loads or destroys its ad. A missing object,
// or one without a BannerAd, is an error in the platform log and false.
bool LoadBannerNamed(Runtime& runtime, std::string_view objectName = "Banner Ad");
bool DestroyBannerNamed(Runtime& runtime, std::string_view objectName = "Banner Ad");

void RegisterAdComponents(ClassRegistry& registry);

}  // namespace platform::ads
