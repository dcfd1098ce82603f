/*
 * Adds the component classes of the demo, toolkit, audio, text and ads to the one registry the
 * caller passes in, by calling each module's own register function in turn.
 */
#include "platform/register.h"

#include "platform/ads/banner_ad.h"
#include "platform/audio/audio_source.h"
#include "platform/core/reflection.h"
#include "platform/demo/demo_components.h"
#include "platform/text/text_resource.h"
#include "platform/ui/toolkit.h"

namespace platform {

void RegisterPlatformComponents(ClassRegistry& registry) {
    RegisterDemoComponents(registry);
    RegisterToolkitComponents(registry);
    RegisterAudioComponents(registry);
    RegisterTextAssets(registry);
    ads::RegisterAdComponents(registry);
}

}  // namespace platform
