/*
 * Builds a controller asset from its JSON file and looks up states and triggers by name. Load
 * reads the triggers first, then each layer, and within a layer the states before the default and
 * the transitions, because the later parts refer to the earlier ones by name. State names become
 * indices here, and the animator uses those without a range check. The readers share one context
 * that collects errors with their place in the file, and a single error rejects the whole
 * controller.
 */
#include "platform/anim/animator_controller.h"

#include <algorithm>

#include "platform/anim/animation_clip.h"
#include "platform/render/asset_file.h"

namespace platform {

// With duplicate names the first state wins. The -1 for "not found" is also the value a
// transition's from uses for any state, so a caller has to tell the two apart.
int AnimatorController::Layer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool AnimatorController::HasTrigger(std::string_view trigger) const {
    return std::find(triggers_.begin(), triggers_.end(), trigger) != triggers_.end();
}

namespace {

// A list member of an object: absent is empty; anything but a list is a fault at its place.
const nlohmann::json* ListMember(const nlohmann::json& object, std::string_view key,
                                 DataFileContext& context, const char* what) {
    // Static, because its address is returned and must outlive the call. Otherwise the result
    // points into the caller's JSON and is valid only as long as that is; null means the error has
    // already been recorded.
    static const nlohmann::json kEmpty = nlohmann::json::array();
    const auto member = object.find(key);
    if (member == object.end()) {
        return &kEmpty;
    }
    if (!member->is_array()) {
        PlaceScope place(context, std::string(key));
        context.Error(std::string("expected a list of ") + what);
        return nullptr;
    }
    return &*member;
}

bool ReadState(const nlohmann::json& sj, AnimatorController::State& state,
               DataFileContext& context) {
    if (!sj.is_object() || !sj.contains("Name")) {
        context.Error("a state is an object with a Name");
        return false;
    }
    if (!ReadMember(sj, "Name", state.name, context) ||
        !ReadMember(sj, "Speed", state.speed, context)) {
        return false;
    }
    // A state may leave Clip out and then keeps a null clip, but a Clip that is given has to load.
    if (const auto clip = sj.find("Clip"); clip != sj.end()) {
        PlaceScope place(context, "Clip");
        // The length of the error text shows whether the load below reported a fault of its own;
        // the general message is added only when it did not, so one fault is not reported twice.
        const size_t before = context.errors().size();
        state.clip = dynamic_cast<const AnimationClip*>(
            detail::LoadAssetReference(*clip, context, AnimationClip::kKind));
        if (state.clip == nullptr) {
            if (context.errors().size() == before) {
                context.Error("expected the name of a clip");
            }
            return false;
        }
    }
    return true;
}

bool ReadTransition(const nlohmann::json& tj, const AnimatorController::Layer& layer,
                    const std::vector<std::string>& triggers, AnimatorController::Transition& tr,
                    DataFileContext& context) {
    if (!tj.is_object()) {
        context.Error("a transition is an object with From and To");
        return false;
    }
    // From starts as "Any", so a transition that leaves it out can start from any state. To starts
    // empty and has to match a state.
    std::string from = "Any", to;
    if (!ReadMember(tj, "From", from, context) || !ReadMember(tj, "To", to, context) ||
        !ReadMember(tj, "Trigger", tr.trigger, context) ||
        !ReadMember(tj, "ExitTime", tr.exitTime, context)) {
        return false;
    }
    tr.from = from == "Any" ? -1 : layer.FindState(from);
    tr.to = layer.FindState(to);
    // A from of -1 is a fault only if the file named a state, as "Any" yields the same number. To
    // has no such wildcard.
    if ((from != "Any" && tr.from < 0) || tr.to < 0) {
        context.Error("From and To must name states of the layer");
        return false;
    }
    // Shares above 1 are allowed, since the animator does not wrap a state's time: 1.5 on a 0.4 s
    // clip leaves at 0.6 s, halfway through the second round of a loop.
    if (tr.exitTime < 0) {
        PlaceScope place(context, "ExitTime");
        context.Error("an exit time is a share of the clip, 0 or more");
        return false;
    }
    // An empty trigger is valid and marks a transition that leaves on exit time. Checking the
    // others here catches a misspelt name, which SetTrigger would refuse and which could therefore
    // never fire.
    if (!tr.trigger.empty() &&
        std::find(triggers.begin(), triggers.end(), tr.trigger) == triggers.end()) {
        PlaceScope place(context, "Trigger");
        context.Error("\"" + tr.trigger + "\" is not among the Triggers");
        return false;
    }
    return true;
}

bool ReadLayer(const nlohmann::json& lj, size_t index, const std::vector<std::string>& triggers,
               AnimatorController::Layer& layer, DataFileContext& context) {
    if (!lj.is_object()) {
        context.Error("a layer is an object with its States");
        return false;
    }
    // Fallback names: the first layer is "Base Layer", the second "Layer 1". Animator::Play
    // accepts them as the prefix of a state name.
    layer.name = index == 0 ? "Base Layer" : "Layer " + std::to_string(index);
    if (!ReadMember(lj, "Name", layer.name, context)) {
        return false;
    }
    const nlohmann::json* states = ListMember(lj, "States", context, "states");
    if (states == nullptr) {
        return false;
    }
    // This check has to come before the call to front() below, and it ensures that every layer has
    // a state to enter.
    if (states->empty()) {
        PlaceScope place(context, "States");
        context.Error("a layer needs at least one state");
        return false;
    }
    for (size_t s = 0; s < states->size(); ++s) {
        // Both scopes last for one round of the loop, so a fault is placed under States and the
        // index of its item.
        PlaceScope place(context, "States");
        PlaceScope item(context, std::to_string(s));
        AnimatorController::State state;
        if (!ReadState((*states)[s], state, context)) {
            return false;
        }
        layer.states.push_back(std::move(state));
    }
    // The first state is the default unless the file names another.
    std::string def = layer.states.front().name;
    if (!ReadMember(lj, "Default", def, context)) {
        return false;
    }
    layer.defaultState = layer.FindState(def);
    if (layer.defaultState < 0) {
        PlaceScope place(context, "Default");
        context.Error("no state is called \"" + def + "\"");
        return false;
    }
    // Read after all the states, so a transition may name any of them whatever their order in the
    // file.
    const nlohmann::json* transitions = ListMember(lj, "Transitions", context, "transitions");
    if (transitions == nullptr) {
        return false;
    }
    for (size_t t = 0; t < transitions->size(); ++t) {
        PlaceScope place(context, "Transitions");
        PlaceScope item(context, std::to_string(t));
        AnimatorController::Transition tr;
        if (!ReadTransition((*transitions)[t], layer, triggers, tr, context)) {
            return false;
        }
        layer.transitions.push_back(std::move(tr));
    }
    return true;
}

std::unique_ptr<Asset> Load(Assets& assets, std::string_view name, std::string& error) {
    const std::string label = "animations/" + std::string(name) + ".controller.json";
    const std::optional<nlohmann::json> read = ReadAssetJson(assets, label, error);
    if (!read) {
        return nullptr;
    }
    const nlohmann::json& j = *read;
    DataFileContext context(assets, label);
    std::vector<std::string> triggers;
    std::vector<AnimatorController::Layer> layers;
    const nlohmann::json* layerList = nullptr;
    if (!j.is_object()) {
        context.Error("a controller is an object with its Triggers and Layers");
    } else if (ReadMember(j, "Triggers", triggers, context) &&
               (layerList = ListMember(j, "Layers", context, "layers")) != nullptr) {
        // A missing Layers member arrives here as an empty list, so it gets the same error as an
        // empty one.
        if (layerList->empty()) {
            PlaceScope place(context, "Layers");
            context.Error("a controller needs at least one layer");
        }
        // Stops after the first faulty layer, as the controller is already lost.
        for (size_t l = 0; l < layerList->size() && context.ok(); ++l) {
            PlaceScope place(context, "Layers");
            PlaceScope item(context, std::to_string(l));
            AnimatorController::Layer layer;
            if (ReadLayer((*layerList)[l], l, triggers, layer, context)) {
                layers.push_back(std::move(layer));
            }
        }
    }
    // The one gate for every fault above: a partly read controller never leaves this function.
    if (!context.ok()) {
        error = context.errors();
        return nullptr;
    }
    return std::make_unique<AnimatorController>(std::string(name), std::move(triggers),
                                                std::move(layers));
}

}  // namespace

void RegisterAnimatorControllerKind(Assets& assets) {
    assets.RegisterKind(std::string(AnimatorController::kKind), Load);
}

}  // namespace platform
