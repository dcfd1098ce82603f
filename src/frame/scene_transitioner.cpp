/*
 * Starts a background load after a short wait and hands it to the shared loading screen, which
 * from then on controls when the scene is activated.
 */
#include "frame/scene_transitioner.h"

#include "frame/loading_screen.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/loading/scene_loader.h"

void SceneTransitioner::Describe(platform::ClassBuilder<SceneTransitioner>& c) {
    c.Field("sceneToTransitionTo", &SceneTransitioner::sceneToTransitionTo);
    c.Operation("Transition", &SceneTransitioner::Transition);
}

void SceneTransitioner::Start() {
    StartSequence(TransitionSequence(), "TransitionSequence");
}

platform::Sequence SceneTransitioner::TransitionSequence() {
    co_await platform::WaitSeconds{0};
    Transition();
}

void SceneTransitioner::Transition() {
    auto load = platform::SceneLoaderOf(runtime()).LoadInBackground(sceneToTransitionTo);
    // The load has already been requested here. Without a loading screen the error is logged and
    // this function's hold on the load ends with the return.
    if (LoadingScreen::Instance == nullptr) {
        platform::log::Error("SceneTransitioner: no loading screen to show the load of \"" +
                             sceneToTransitionTo + "\"");
        return;
    }
    LoadingScreen::Instance->Show(std::move(load));
}
