#include "platform/anim/animator_controller.h"

#include <algorithm>

#include "platform/anim/animation_clip.h"
#include "platform/render/asset_file.h"

namespace platform {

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

std::unique_ptr<Asset> Load(Assets& assets, std::string_view name, std::string& error) {
    const std::string label = "animations/" + std::string(name) + ".controller.json";
    const std::optional<nlohmann::json> read = ReadAssetJson(assets, label, error);
    if (!read) {
        return nullptr;
    }
    auto fail = [&](const std::string& where, const std::string& what) {
        error = label + ": " + where + ": " + what;
        return nullptr;
    };
    const nlohmann::json& j = *read;
    if (!j.is_object() || !j.contains("Layers") || !j["Layers"].is_array() || j["Layers"].empty()) {
        return fail("/Layers", "a controller needs at least one layer");
    }
    std::vector<std::string> triggers;
    if (j.contains("Triggers")) {
        for (const auto& t : j["Triggers"]) {
            if (!t.is_string()) {
                return fail("/Triggers", "expected trigger names");
            }
            triggers.push_back(t.get<std::string>());
        }
    }
    std::vector<AnimatorController::Layer> layers;
    for (size_t l = 0; l < j["Layers"].size(); ++l) {
        const auto& lj = j["Layers"][l];
        const std::string at = "/Layers/" + std::to_string(l);
        AnimatorController::Layer layer;
        layer.name = lj.value("Name", l == 0 ? "Base Layer" : "Layer " + std::to_string(l));
        if (!lj.contains("States") || !lj["States"].is_array() || lj["States"].empty()) {
            return fail(at + "/States", "a layer needs at least one state");
        }
        for (size_t s = 0; s < lj["States"].size(); ++s) {
            const auto& sj = lj["States"][s];
            if (!sj.is_object() || !sj.contains("Name") || !sj["Name"].is_string()) {
                return fail(at + "/States/" + std::to_string(s), "a state needs a Name");
            }
            AnimatorController::State state;
            state.name = sj["Name"].get<std::string>();
            state.speed = sj.value("Speed", 1.0f);
            if (sj.contains("Clip")) {
                std::string why;
                state.clip = sj["Clip"].is_string()
                                 ? assets.Find<AnimationClip>(sj["Clip"].get<std::string>(), &why)
                                 : nullptr;
                if (state.clip == nullptr) {
                    return fail(at + "/States/" + std::to_string(s) + "/Clip",
                                why.empty() ? "expected a clip name" : why);
                }
            }
            layer.states.push_back(std::move(state));
        }
        const std::string def = lj.value("Default", layer.states.front().name);
        layer.defaultState = layer.FindState(def);
        if (layer.defaultState < 0) {
            return fail(at + "/Default", "no state is called \"" + def + "\"");
        }
        if (lj.contains("Transitions")) {
            for (size_t t = 0; t < lj["Transitions"].size(); ++t) {
                const auto& tj = lj["Transitions"][t];
                const std::string tat = at + "/Transitions/" + std::to_string(t);
                AnimatorController::Transition tr;
                const std::string from = tj.value("From", "Any");
                tr.from = from == "Any" ? -1 : layer.FindState(from);
                tr.to = layer.FindState(tj.value("To", ""));
                if ((from != "Any" && tr.from < 0) || tr.to < 0) {
                    return fail(tat, "From and To must name states of the layer");
                }
                tr.trigger = tj.value("Trigger", "");
                tr.exitTime = tj.value("ExitTime", 1.0f);
                if (!tr.trigger.empty() &&
                    std::find(triggers.begin(), triggers.end(), tr.trigger) == triggers.end()) {
                    return fail(tat + "/Trigger",
                                "\"" + tr.trigger + "\" is not among the Triggers");
                }
                layer.transitions.push_back(std::move(tr));
            }
        }
        layers.push_back(std::move(layer));
    }
    return std::make_unique<AnimatorController>(std::string(name), std::move(triggers),
                                                std::move(layers));
}

}  // namespace

void RegisterAnimatorControllerKind(Assets& assets) {
    assets.RegisterKind(std::string(AnimatorController::kKind), Load);
}

}  // namespace platform
