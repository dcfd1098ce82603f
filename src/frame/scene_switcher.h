#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/core/reflection.h"

// Lets a control leave for another scene: a game's button that leads to the other game loads the
// scene that leads there behind the loading screen. The scene changes where a frame changes
// scenes, after the control's bindings have run.
class SceneSwitcher : public platform::Component {
    PLATFORM_COMPONENT(SceneSwitcher);

    void LoadScene(std::string sceneName);
};
