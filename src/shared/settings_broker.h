#pragma once

#include "platform/core/reflection.h"

// Holds the player's vibration and personalised-advertising choices for the running scene and
// stores every change at once.
class SettingsBroker : public platform::Component {
    PLATFORM_COMPONENT(SettingsBroker);

    bool UsePersonalizedAds = false;
    bool UseVibration = true;

    void SetAdPersonalization(bool value);
    void SetUseVibration(bool value);

    // Vibration is on and personalised advertising off until someone chooses otherwise.
    void Start() override;
};
