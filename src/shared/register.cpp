/*
 * Hands the shared component classes to the class registry in a single call.
 */
#include "shared/register.h"

#include "platform/core/reflection.h"
#include "shared/custom_button.h"
#include "shared/default_state_controller.h"
#include "shared/language_broker.h"
#include "shared/language_controller.h"
#include "shared/play_cues.h"
#include "shared/player_notice.h"
#include "shared/quit_dialog.h"
#include "shared/reduce_motion_switch.h"
#include "shared/settings_broker.h"
#include "shared/settings_controller.h"
#include "shared/toggler_controller.h"
#include "shared/url_opener.h"

// Each class is passed as a template argument, so its header has to be included above. A further
// component needs both its include and its Add line here.
void RegisterSharedComponents(platform::ClassRegistry& registry) {
    registry.Add<LanguageBroker>();
    registry.Add<LanguageController>();
    registry.Add<SettingsBroker>();
    registry.Add<SettingsController>();
    registry.Add<DefaultStateController>();
    registry.Add<CustomButton>();
    registry.Add<TogglerController>();
    registry.Add<UrlOpener>();
    registry.Add<ReduceMotionSwitch>();
    registry.Add<PlayCues>();
    registry.Add<PlayerNotice>();
    registry.Add<QuitDialog>();
}
