/*
 * Enters the progression components in the registry the caller passes in, one Add for each class;
 * the function keeps no state and leaves the registry with its caller.
 */
#include "progression/register.h"

#include "platform/core/reflection.h"
#include "progression/animated_slider_controller.h"
#include "progression/animated_text_controller.h"
#include "progression/mastery_card_controller.h"
#include "progression/mastery_levels_controller.h"
#include "progression/xp_loader_controller.h"

void RegisterProgressionComponents(platform::ClassRegistry& registry) {
    registry.Add<MasteryLevelsController>();
    registry.Add<MasteryCardController>();
    registry.Add<AnimatedTextController>();
    registry.Add<AnimatedSliderController>();
    registry.Add<XPLoaderController>();
}
