#pragma once

#include "platform/core/object.h"
#include "platform/core/reflection.h"

namespace platform::ads {
class BannerAd;
}

// Configures the advertising service from the stored age and advertising choice, starts it, and
// loads the scene's banner once it is ready.
class AdsBroker : public platform::Component {
    PLATFORM_COMPONENT(AdsBroker);

    platform::ads::BannerAd* banner = nullptr;
    bool isUnderage = false;
    bool usePersonalizedAds = false;

    void Start() override;
    void LoadBanner();
    void DestroyBanner();
};
