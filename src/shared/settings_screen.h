#pragma once

// The pieces both games' settings screens are made of: restoring a volume slider, calling the
// shell or the game, and keeping the personalised-advertising choice from minors.
//
// The screens reach their shell and their game by operation name, not by class: the shared
// services sit below both games and must not depend on either game's classes.

#include <string_view>

#include "platform/core/value.h"

namespace platform {
class Object;
class Preferences;
class Slider;
}  // namespace platform

namespace SettingsScreen {

// The volume stored under a key, 0.5 when nothing is stored.
float ReadVolume(const platform::Preferences& prefs, std::string_view key);
// Puts a slider at a restored volume without telling its listeners: restoring is not a change.
void ShowVolume(platform::Slider* slider, float volume);
// For a stored age below 18 (a missing age counts as a minor's): hides the advertising toggle and
// shows the notice in its place; for an adult, leaves both as the scene has them. Returns whether
// the player is a minor.
bool KeepAdChoiceFromMinors(const platform::Preferences& prefs, platform::Object* adChoice,
                            platform::Object* notice);
// Calls an operation on every component of an object that has one, shown or not (the game
// paused by the screen may sit on a hidden screen).
void Call(platform::Object* target, std::string_view operation, const platform::Value& value = {});

}  // namespace SettingsScreen
