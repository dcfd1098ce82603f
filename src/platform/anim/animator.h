#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace platform {

// Plays a controller's states on its object: each layer is in one state, whose clip it applies
// every frame; triggers move it along the controller's transitions. The animation system advances
// every animator after the components' updates, in game time, or in unscaled time with
// UnscaledTime (menus that keep moving while the game is paused). FadesWhenReduced marks a look of
// the interface's own (a notice that pops in): for a player who asked for reduced motion it plays
// only its fades, tints and pictures, none of its moves, turns or scaling.
class Animator : public Component {
    PLATFORM_COMPONENT(Animator);

    const AnimatorController* Controller = nullptr;
    bool UnscaledTime = false;
    float Speed = 1;
    bool FadesWhenReduced = false;

    void SetTrigger(std::string trigger);
    void ResetTrigger(std::string trigger);
    // Jumps to a state ("Pressed", or with its layer, "Base Layer.Pressed"), at a point of its
    // clip from 0 to 1, and shows that point at once. layer -1 finds the state in any layer.
    void Play(const std::string& state, int layer = -1, float normalizedTime = 0);
    void PlayState(std::string state) { Play(state); }
    std::string CurrentStateName(int layer = 0) const;
    std::string CurrentState() { return CurrentStateName(0); }
    bool IsInState(std::string state) { return CurrentStateName(0) == state; }
    // How far the layer's state has played, in clip lengths (1.5: once and a half through).
    float NormalizedTime(int layer = 0) const;

    // Moves time on by this many seconds and applies the states.
    void Advance(float seconds);

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct LayerState {
        int state = -1;
        float time = 0;
    };
    void Enter(size_t layer, int state, float time);
    void ApplyLayer(size_t layer);

    std::vector<LayerState> layers_;
    std::set<std::string, std::less<>> triggers_;
};

}  // namespace platform
