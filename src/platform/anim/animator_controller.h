#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/assets.h"

namespace platform {

class AnimationClip;

// States and the transitions between them, from assets/animations/NAME.controller.json:
//   { "Triggers": ["Reveal", "Conceal"],
//     "Layers": [ { "Name": "Base Layer", "Default": "Idle",
//       "States": [ { "Name": "Idle", "Clip": "card-idle" }, { "Name": "Reveal", "Clip":
//       "card-reveal", "Speed": 1 } ], "Transitions": [ { "From": "Any", "To": "Reveal", "Trigger":
//       "Reveal" },
//                        { "From": "Reveal", "To": "Shown", "ExitTime": 1 } ] } ] }
// A transition with a Trigger fires when the trigger is set (and consumes it); one with an
// ExitTime fires once the state has played that much of its clip (1: to the end). "Any" leaves
// from every state. Transitions switch at once; states do not blend.
class AnimatorController : public Asset {
  public:
    static constexpr std::string_view kKind = "animator-controller";

    struct State {
        std::string name;
        const AnimationClip* clip = nullptr;  // none: the state holds still
        float speed = 1;
    };
    struct Transition {
        int from = -1;  // -1: any state
        int to = 0;
        std::string trigger;  // empty: leaves on exit time
        float exitTime = 1;
    };
    struct Layer {
        std::string name;
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> transitions;
        int FindState(std::string_view name) const;
    };

    AnimatorController(std::string name, std::vector<std::string> triggers,
                       std::vector<Layer> layers)
        : Asset(std::move(name)), triggers_(std::move(triggers)), layers_(std::move(layers)) {}
    std::string_view kind() const override { return kKind; }
    const std::vector<std::string>& triggers() const { return triggers_; }
    const std::vector<Layer>& layers() const { return layers_; }
    bool HasTrigger(std::string_view trigger) const;

  private:
    std::vector<std::string> triggers_;
    std::vector<Layer> layers_;
};

void RegisterAnimatorControllerKind(Assets& assets);

}  // namespace platform
