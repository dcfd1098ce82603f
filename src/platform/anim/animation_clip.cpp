#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/render/asset_file.h"
#include "platform/render/picture.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"

namespace platform {

namespace {

using Property = AnimationClip::Property;

bool ParseColor(const nlohmann::json& j, Color& out) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (const auto& c : j) {
            if (!c.is_number()) {
                return false;
            }
        }
        out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
               j.size() == 4 ? j[3].get<float>() : 1.0f};
        return true;
    }
    if (!j.is_string()) {
        return false;
    }
    const std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
        return false;
    }
    auto byte = [&](size_t at) {
        return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
    };
    out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    return true;
}

// One property name of a file becomes one or more curves of single numbers.
bool Components(const std::string& name, std::vector<Property>& out) {
    static const std::pair<const char*, std::vector<Property>> kNames[] = {
        {"position", {Property::PositionX, Property::PositionY}},
        {"position.x", {Property::PositionX}},
        {"position.y", {Property::PositionY}},
        {"scale", {Property::ScaleX, Property::ScaleY}},
        {"scale.x", {Property::ScaleX}},
        {"scale.y", {Property::ScaleY}},
        {"rotation", {Property::Rotation}},
        {"alpha", {Property::Alpha}},
        {"color", {Property::ColorR, Property::ColorG, Property::ColorB, Property::ColorA}},
        {"picture", {Property::Picture}},
    };
    for (const auto& [n, props] : kNames) {
        if (name == n) {
            out = props;
            return true;
        }
    }
    return false;
}

std::unique_ptr<Asset> Load(Assets& assets, std::string_view name, std::string& error) {
    const std::string label = "animations/" + std::string(name) + ".clip.json";
    const std::optional<nlohmann::json> read = ReadAssetJson(assets, label, error);
    if (!read) {
        return nullptr;
    }
    const nlohmann::json& j = *read;
    auto fail = [&](const std::string& where, const std::string& what) {
        error = label + ": " + where + ": " + what;
        return nullptr;
    };
    if (!j.is_object() || !j.contains("Length") || !j["Length"].is_number()) {
        return fail("/Length", "a clip needs its length in seconds");
    }
    std::vector<AnimationClip::Curve> curves;
    const nlohmann::json empty = nlohmann::json::array();
    const nlohmann::json& list = j.contains("Curves") ? j["Curves"] : empty;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = "/Curves/" + std::to_string(i);
        const nlohmann::json& c = list[i];
        std::vector<Property> props;
        if (!c.is_object() || !c.contains("Property") || !c["Property"].is_string() ||
            !Components(c["Property"].get<std::string>(), props)) {
            return fail(at + "/Property",
                        "expected one of position, position.x, position.y, scale, scale.x, "
                        "scale.y, rotation, alpha, color, picture");
        }
        if (!c.contains("Keys") || !c["Keys"].is_array() || c["Keys"].empty()) {
            return fail(at + "/Keys", "expected a list of [time, value]");
        }
        std::vector<AnimationClip::Curve> made(props.size());
        for (size_t p = 0; p < props.size(); ++p) {
            made[p].path = c.value("Path", "");
            made[p].property = props[p];
            made[p].smooth = c.value("Ease", "linear") == "smooth";
        }
        for (size_t k = 0; k < c["Keys"].size(); ++k) {
            const nlohmann::json& key = c["Keys"][k];
            const std::string keyAt = at + "/Keys/" + std::to_string(k);
            if (!key.is_array() || key.size() != 2 || !key[0].is_number()) {
                return fail(keyAt, "expected [time, value]");
            }
            const float time = key[0].get<float>();
            const nlohmann::json& v = key[1];
            std::vector<float> values;
            const Picture* picture = nullptr;
            Color color;
            if (props[0] == Property::Picture) {
                std::string why;
                picture =
                    v.is_string() ? assets.Find<Picture>(v.get<std::string>(), &why) : nullptr;
                if (picture == nullptr) {
                    return fail(keyAt, v.is_string() ? why : "expected a picture name");
                }
                values = {0};
            } else if (props[0] == Property::ColorR) {
                if (!ParseColor(v, color)) {
                    return fail(keyAt, "expected a colour");
                }
                values = {color.r, color.g, color.b, color.a};
            } else if (v.is_number()) {
                values.assign(props.size(), v.get<float>());
            } else if (v.is_array() && v.size() == props.size() &&
                       std::all_of(v.begin(), v.end(),
                                   [](const auto& e) { return e.is_number(); })) {
                for (const auto& e : v) {
                    values.push_back(e.get<float>());
                }
            } else {
                return fail(keyAt,
                            "expected a number or a list of " + std::to_string(props.size()));
            }
            for (size_t p = 0; p < props.size(); ++p) {
                made[p].keys.push_back({time, values[p], picture});
            }
        }
        for (auto& m : made) {
            std::stable_sort(m.keys.begin(), m.keys.end(),
                             [](const auto& a, const auto& b) { return a.time < b.time; });
            curves.push_back(std::move(m));
        }
    }
    return std::make_unique<AnimationClip>(std::string(name), j["Length"].get<float>(),
                                           j.value("Loop", false), std::move(curves));
}

}  // namespace

float AnimationClip::Sample(const Curve& curve, float time) {
    const auto& keys = curve.keys;
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        if (time < keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            float t = (time - a.time) / (b.time - a.time);
            if (curve.smooth) {
                t = t * t * (3 - 2 * t);
            }
            return a.value + (b.value - a.value) * t;
        }
    }
    return keys.back().value;
}

void AnimationClip::Apply(Object& root, float time) const {
    for (const Curve& curve : curves_) {
        Object* target = curve.path.empty() ? &root : root.Find(curve.path);
        if (target == nullptr) {
            continue;
        }
        const float v = curve.property == Property::Picture ? 0 : Sample(curve, time);
        switch (curve.property) {
            case Property::PositionX:
            case Property::PositionY: {
                Vec3 p = target->localPosition();
                (curve.property == Property::PositionX ? p.x : p.y) = v;
                if (!(p == target->localPosition())) {
                    target->SetLocalPosition(p);
                }
                break;
            }
            case Property::ScaleX:
            case Property::ScaleY: {
                Vec3 s = target->localScale();
                (curve.property == Property::ScaleX ? s.x : s.y) = v;
                if (!(s == target->localScale())) {
                    target->SetLocalScale(s);
                }
                break;
            }
            case Property::Rotation:
                if (target->localRotation() != v) {
                    target->SetLocalRotation(v);
                }
                break;
            case Property::Alpha:
                if (auto* group = target->GetComponent<CanvasGroup>()) {
                    group->Alpha = v;
                } else if (auto* g = target->GetComponent<Graphic>()) {
                    g->Color.a = v;
                }
                break;
            case Property::ColorR:
            case Property::ColorG:
            case Property::ColorB:
            case Property::ColorA:
                if (auto* g = target->GetComponent<Graphic>()) {
                    float* channel[] = {&g->Color.r, &g->Color.g, &g->Color.b, &g->Color.a};
                    *channel[static_cast<int>(curve.property) -
                             static_cast<int>(Property::ColorR)] = v;
                }
                break;
            case Property::Picture:
                if (auto* image = target->GetComponent<Image>()) {
                    const Key* shown = &curve.keys.front();
                    for (const Key& k : curve.keys) {
                        if (k.time <= time) {
                            shown = &k;
                        }
                    }
                    image->Picture = shown->picture;
                }
                break;
        }
    }
}

void RegisterAnimationClipKind(Assets& assets) {
    assets.RegisterKind(std::string(AnimationClip::kKind), Load);
}

}  // namespace platform
