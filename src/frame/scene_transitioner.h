#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/core/reflection.h"

// Sits in a scene whose only task is to lead on: one frame after it starts, it loads its scene in
// the background behind the loading screen.
class SceneTransitioner : public platform::Component {
    PLATFORM_COMPONENT(SceneTransitioner);

    std::string sceneToTransitionTo;

    void Start() override;
    void Transition();

  private:
    platform::Sequence TransitionSequence();
};
