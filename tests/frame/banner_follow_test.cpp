// The house banner's button, on the shipped game scenes: each banner leads to the game it
// advertises, through the scene switch the title screens' buttons use; a banner of both games
// leads to the other game.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "merge/game_controller_tovik.h"
#include "platform/ads/banner_ad.h"
#include "platform/ads/mobile_ads.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "platform/input/input_system.h"
#include "platform/loop/driver.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "registry/register_all.h"

namespace {

using platform::ads::RequestConfiguration;

// The runtime and driver are built anew for each case, so neither the banner on show nor the
// request configuration carries over. A case brings the wanted banner up, checks that a few
// further loads never advertise the scene's own game, brings the wanted one back and taps it.
TEST(HouseBanner, ItsButtonLeadsToTheAdvertisedGameThroughTheSceneSwitch) {
    const RequestConfiguration minor = RequestConfiguration::Builder()
                                           .SetMaxAdContentRating(platform::ads::kRatingG)
                                           .SetTagForChildDirectedTreatment(true)
                                           .SetTagForUnderAgeOfConsent(true)
                                           .Build();
    const struct {
        const char* scene;
        RequestConfiguration config;
        const char* banner;
        const char* leadsTo;
    } cases[] = {
        {"memory", {}, "try-merge", "lead-merge"},
        {"memory", minor, "studio", "lead-merge"},
        {"merge", minor, "studio", "lead-memory"},
        {"merge", {}, "try-memory", "lead-memory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + ", " + c.banner);
        // Called on the class before this case's runtime exists, because a new runtime alone would
        // not clear state that is held there.
        GameControllerTovik::ResetMoveState();
        // Declared ahead of the runtime, which gets a bare pointer to it: locals are destroyed in
        // reverse order, so the store outlives its user.
        auto prefs = platform::Preferences::OpenInMemory();
        platform::RuntimeOptions options;
        options.assetRoot = HALVORN_SOURCE_ASSETS;
        platform::Runtime runtime(AllComponents(), options);
        runtime.SetPreferences(prefs.get());
        platform::DriverOptions driverOptions;
        driverOptions.screen.headless = true;
        driverOptions.drawing = false;
        platform::Driver driver(runtime, driverOptions);
        std::string error;
        ASSERT_TRUE(runtime.LoadSceneNow(c.scene, &error)) << error;
        driver.RunFrame(1.0 / 60.0);

        // Set after the first frame, so nothing the scene does in that frame can replace it, and
        // before the loads below, which pick a banner under it.
        platform::ads::MobileAdsOf(runtime).SetRequestConfiguration(c.config);
        auto* banner = runtime.FindObject("Banner Ad")->GetComponent<platform::ads::BannerAd>();
        // The null test comes first because no banner may be on show yet. Four loads at most, so a
        // banner that does not turn up fails the assertions below instead of looping for ever.
        for (int load = 0;
             load < 4 && (banner->shown() == nullptr || banner->shown()->id != c.banner); ++load) {
            banner->LoadAd();
        }
        ASSERT_NE(banner->shown(), nullptr);
        ASSERT_EQ(banner->shown()->id, c.banner);
        for (int load = 0; load < 3; ++load) {
            banner->LoadAd();
            EXPECT_NE(banner->shown()->scene, "lead-" + std::string(c.scene))
                << "a game advertises itself: " << banner->shown()->id;
        }
        // The three loads above may have moved on to another banner, so the wanted one is brought
        // back before the tap.
        for (int load = 0; load < 4 && banner->shown()->id != c.banner; ++load) {
            banner->LoadAd();
        }
        ASSERT_EQ(banner->shown()->id, c.banner);
        driver.RunFrame(1.0 / 60.0);

        // A tap on the banner's button, where the player's finger would land.
        driver.ui().RefreshLayout();
        const auto pixel = driver.ui().CentrePixel(
            *runtime.FindObject("Banner Ad/View/Action")->GetComponent<platform::RectTransform>());
        ASSERT_TRUE(pixel);
        // Both halves of the tap are injected before the next frame; the four frames then give the
        // button and the scene switch time to act.
        driver.input().InjectTouchBegan(0, *pixel);
        driver.input().InjectTouchEnded(0, *pixel);
        for (int frame = 0; frame < 4; ++frame) {
            driver.RunFrame(1.0 / 60.0);
        }
        // The scene that leads there, or already the game it loads behind the loading screen.
        const std::string game = std::string(c.leadsTo).substr(std::string("lead-").size());
        // For "lead-merge" both "lead-merge" and "merge" pass, so the test does not depend on how
        // many frames the lead scene lasts.
        EXPECT_TRUE(runtime.sceneName() == c.leadsTo || runtime.sceneName() == game)
            << runtime.sceneName();
        // The log is shared by the whole process; taking its lines here keeps them out of the next
        // case.
        driver.RunFrame(1.0 / 60.0);
        platform::log::TakeRecent();
    }
}

}  // namespace
