#pragma once

#include <string_view>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"

namespace platform::ads {
class BannerAd;
}

// Configures the advertising service from the stored age and advertising choice, starts it, and
// loads the scene's banner once it is ready. Banners speak the player's language, and turn with it.
class AdsBroker : public platform::Component {
    PLATFORM_COMPONENT(AdsBroker);

    platform::ads::BannerAd* banner = nullptr;
    bool isUnderage = false;
    bool usePersonalizedAds = false;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void LoadBanner();
    void DestroyBanner();

  private:
    void KeyChanged(std::string_view key);
    void TellLanguage();

    platform::Event<std::string_view>::Connection keyChanged_;
};
