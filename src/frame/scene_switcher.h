#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/core/reflection.h"

// Lets a control leave for another scene at once: a game's button that leads to the other game
// loads the scene that leads there behind the loading screen.
class SceneSwitcher : public platform::Component {
    PLATFORM_COMPONENT(SceneSwitcher);

    void LoadScene(std::string sceneName);
};
