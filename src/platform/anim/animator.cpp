/*
 * Runs a controller's layers as small state machines and shows their clips on the object.
 * SetTrigger stores names in a set; Advance later matches them against the transitions, moves time
 * on and has ApplyLayer write the clip's values. Play skips the transitions and enters a state
 * directly. The entries of layers_ match the controller's layers by index, so Play and Advance
 * size it before they touch an entry. State -1 means a layer has not entered a state yet.
 */
#include "platform/anim/animator.h"

#include <cmath>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animation_system.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"

namespace platform {

void Animator::Describe(ClassBuilder<Animator>& c) {
    c.Field("Controller", &Animator::Controller);
    c.Field("UnscaledTime", &Animator::UnscaledTime);
    c.Field("Speed", &Animator::Speed);
    c.Field("FadesWhenReduced", &Animator::FadesWhenReduced);
    c.Operation("SetTrigger", &Animator::SetTrigger);
    c.Operation("ResetTrigger", &Animator::ResetTrigger);
    // Bound to PlayState because a member pointer carries no default arguments, and Play takes a
    // layer and a point as well.
    c.Operation("Play", &Animator::PlayState);
    c.Operation("CurrentState", &Animator::CurrentState);
    c.Operation("IsInState", &Animator::IsInState);
}

void Animator::OnEnable() {
    if (AnimationSystem* system = AnimationSystem::Of(runtime())) {
        system->Add(this);
    }
}

// The states, times and waiting triggers are kept, so once enabled again the animator goes on from
// where it stopped.
void Animator::OnDisable() {
    if (AnimationSystem* system = AnimationSystem::Of(runtime())) {
        system->Remove(this);
    }
}

void Animator::SetTrigger(std::string trigger) {
    // Without a controller the name cannot be checked, so it is stored as it is. A trigger waits
    // until a transition uses it or ResetTrigger removes it; setting it twice before then counts
    // once.
    if (Controller != nullptr && !Controller->HasTrigger(trigger)) {
        log::Warning("animator of " + object().Path() + ": " + Controller->name() +
                     " has no trigger \"" + trigger + "\"");
        return;
    }
    triggers_.insert(std::move(trigger));
}

void Animator::ResetTrigger(std::string trigger) {
    triggers_.erase(trigger);
}

std::string Animator::CurrentStateName(int layer) const {
    // Until Play or Advance has sized layers_, the answer is the default state, the one the first
    // Advance would enter.
    if (Controller == nullptr || layer < 0 || layer >= static_cast<int>(layers_.size())) {
        return Controller && layer >= 0 && layer < static_cast<int>(Controller->layers().size())
                   ? Controller->layers()[static_cast<size_t>(layer)]
                         .states[static_cast<size_t>(
                             Controller->layers()[static_cast<size_t>(layer)].defaultState)]
                         .name
                   : std::string();
    }
    const auto& l = Controller->layers()[static_cast<size_t>(layer)];
    const int s = layers_[static_cast<size_t>(layer)].state;
    return s >= 0 ? l.states[static_cast<size_t>(s)].name : std::string();
}

float Animator::NormalizedTime(int layer) const {
    if (Controller == nullptr || layer < 0 || layer >= static_cast<int>(layers_.size())) {
        return 0;
    }
    const LayerState& ls = layers_[static_cast<size_t>(layer)];
    if (ls.state < 0) {
        return 0;
    }
    const AnimationClip* clip =
        Controller->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(ls.state)].clip;
    // Time is not wrapped for loops: 0.6 s into a 0.4 s clip gives 1.5. A missing or zero-length
    // clip gives 0 and avoids the division.
    return clip && clip->length() > 0 ? ls.time / clip->length() : 0;
}

// Only records the state and its time; nothing shows until ApplyLayer runs.
void Animator::Enter(size_t layer, int state, float time) {
    layers_[layer].state = state;
    layers_[layer].time = time;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    if (Controller == nullptr) {
        return;
    }
    // Play may come before the first Advance, when there are no entries for Enter to write to.
    layers_.resize(Controller->layers().size());
    std::string stateName = state;
    const auto& all = Controller->layers();
    for (size_t l = 0; l < all.size(); ++l) {
        // A layer prefix overrides the layer argument: "Base Layer.Pressed" selects the layer
        // called Base Layer and leaves "Pressed" as the state to find.
        if (state.starts_with(all[l].name + ".")) {
            stateName = state.substr(all[l].name.size() + 1);
            layer = static_cast<int>(l);
        }
    }
    for (size_t l = 0; l < all.size(); ++l) {
        // With layer -1 the layers are searched in order and the first that has the state takes
        // it; the others stay as they are.
        if (layer >= 0 && static_cast<int>(l) != layer) {
            continue;
        }
        const int s = all[l].FindState(stateName);
        if (s >= 0) {
            const AnimationClip* clip = all[l].states[static_cast<size_t>(s)].clip;
            Enter(l, s, clip ? normalizedTime * clip->length() : 0);
            ApplyLayer(l);
            return;
        }
    }
    log::Warning("animator of " + object().Path() + ": no state \"" + state + "\" in " +
                 Controller->name());
}

// Needs a controller and a layer that has entered a state, since the state is used as an index
// unchecked.
void Animator::ApplyLayer(size_t layer) {
    const LayerState& ls = layers_[layer];
    const auto& state = Controller->layers()[layer].states[static_cast<size_t>(ls.state)];
    if (state.clip == nullptr) {
        return;
    }
    float t = ls.time;
    const float length = state.clip->length();
    // Only the local copy wraps, so 0.9 s in a 0.4 s loop shows 0.1 s while the layer's own time
    // keeps growing for exit times above 1. The length test keeps fmod from dividing by zero.
    if (state.clip->loop() && length > 0) {
        t = std::fmod(t, length);
    }
    const AnimationSystem* system = AnimationSystem::Of(runtime());
    state.clip->Apply(object(), t,
                      FadesWhenReduced && system != nullptr && system->reducedMotion());
}

void Animator::Advance(float seconds) {
    if (Controller == nullptr) {
        return;
    }
    const auto& all = Controller->layers();
    if (layers_.size() != all.size()) {
        layers_.resize(all.size());
    }
    // Layers run in order, so a later layer overwrites an earlier one where both change the same
    // property, and a trigger used by an earlier layer is gone for the later ones.
    for (size_t l = 0; l < all.size(); ++l) {
        const auto& layer = all[l];
        LayerState& ls = layers_[l];
        if (ls.state < 0) {
            Enter(l, layer.defaultState, 0);
        }
        // A trigger switches before time moves: the new state shows its first frame now.
        bool switched = false;
        for (const auto& tr : layer.transitions) {
            if (!tr.trigger.empty() && (tr.from < 0 || tr.from == ls.state) &&
                triggers_.contains(tr.trigger)) {
                // Removing the trigger makes it fire once. The first matching transition in the
                // list wins.
                triggers_.erase(tr.trigger);
                Enter(l, tr.to, 0);
                switched = true;
                break;
            }
        }
        if (!switched) {
            const auto& state = layer.states[static_cast<size_t>(ls.state)];
            ls.time += seconds * Speed * state.speed;
            const float length = state.clip ? state.clip->length() : 0;
            for (const auto& tr : layer.transitions) {
                // A state without a clip has length 0, so with time running forward it leaves at
                // its first step.
                if (tr.trigger.empty() && tr.from == ls.state && ls.time >= tr.exitTime * length) {
                    // Taken before Enter resets the time, so the surplus carries over: a 0.4 s
                    // state left at 0.45 s starts the next one at 0.05 s.
                    const float over = ls.time - tr.exitTime * length;
                    // Show the end of the finished state before leaving, so nothing is skipped.
                    ApplyLayer(l);
                    Enter(l, tr.to, over);
                    // At most one exit per call; if the carried time already passes the next
                    // state's exit, that is handled by the next Advance.
                    break;
                }
            }
        }
        ApplyLayer(l);
    }
}

}  // namespace platform
