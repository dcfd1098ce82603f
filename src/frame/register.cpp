/*
 * Adds the frame's component classes to a registry. The app logo goes in through an asset-kind
 * callback that ignores the store it is given, because the logo is catalogued once for the whole
 * process.
 */
#include "frame/register.h"

#include "frame/ads_broker.h"
#include "frame/age_mechanism_controller.h"
#include "frame/app_icon.h"
#include "frame/banner_padder.h"
#include "frame/continue_hint.h"
#include "frame/loading_screen.h"
#include "frame/scene_switcher.h"
#include "frame/scene_transitioner.h"

void RegisterFrameComponents(platform::ClassRegistry& registry) {
    registry.Add<LoadingScreen>();
    registry.Add<SceneTransitioner>();
    registry.Add<SceneSwitcher>();
    registry.Add<AdsBroker>();
    registry.Add<BannerPadder>();
    registry.Add<AgeMechanismController>();
    registry.Add<ContinueHint>();
    registry.AddAssetKind([](platform::Assets&) { AddAppLogo(); });
}
