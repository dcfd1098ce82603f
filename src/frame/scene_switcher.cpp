/*
 * Passes the scene name given by a control to the runtime's scene loader, which makes the switch.
 */
#include "frame/scene_switcher.h"

#include "platform/core/runtime.h"
#include "platform/loading/scene_loader.h"

void SceneSwitcher::Describe(platform::ClassBuilder<SceneSwitcher>& c) {
    c.Operation("LoadScene", &SceneSwitcher::LoadScene);
}

void SceneSwitcher::LoadScene(std::string sceneName) {
    platform::SceneLoaderOf(runtime()).SwitchTo(sceneName);
}
