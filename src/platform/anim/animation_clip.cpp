/*
 * Turns a clip's JSON file into an AnimationClip and writes the clip's values to objects. Load
 * reads the top level and passes the entries of Curves to ReadCurve, which splits a property into
 * curves of single numbers and sorts their keys by time. Problems gather in one DataFileContext,
 * and a single one makes Load return null instead of a clip. Sample and Apply rely on what
 * ReadCurve guarantees: a curve has at least one key, and its keys are in time order. Apply keeps
 * nothing between calls, so the caller owns the playing time and wraps it for a looping clip.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animated_look.h"
#include "platform/core/object.h"
#include "platform/render/asset_file.h"
#include "platform/render/picture.h"

namespace platform {

namespace {

using Property = AnimationClip::Property;

// One property name of a file becomes one or more curves of single numbers.
bool Components(const std::string& name, std::vector<Property>& out) {
    // The order inside an entry matters: ReadCurve pairs these properties by index with the
    // numbers it reads, so color must stay red, green, blue, alpha. It also looks at the first
    // property alone to recognise a picture or a colour.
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

// One curve of the file: a property and its keys, as one curve per number of the property.
void ReadCurve(const nlohmann::json& c, std::vector<AnimationClip::Curve>& curves,
               DataFileContext& context) {
    if (!c.is_object()) {
        context.Error("a curve is an object with a Property and its Keys");
        return;
    }
    // These starting values stand for what a curve may leave out: the animated object itself and
    // linear easing.
    std::string path, property, ease = "linear";
    std::vector<Property> props;
    if (!ReadMember(c, "Path", path, context) || !ReadMember(c, "Ease", ease, context) ||
        !ReadMember(c, "Property", property, context)) {
        return;
    }
    if (ease != "linear" && ease != "smooth") {
        PlaceScope place(context, "Ease");
        context.Error("expected linear or smooth, got \"" + ease + "\"");
        return;
    }
    if (!Components(property, props)) {
        PlaceScope place(context, "Property");
        context.Error(
            "expected one of position, position.x, position.y, scale, scale.x, scale.y, rotation, "
            "alpha, color, picture");
        return;
    }
    // This scope lasts to the end of the function, so the key scopes below nest inside it: a bad
    // value in the third key is reported under Keys, 2, 1.
    PlaceScope keysPlace(context, "Keys");
    const auto keys = c.find("Keys");
    // An empty list is refused because Sample and Apply read the first key without checking that
    // there is one.
    if (keys == c.end() || !keys->is_array() || keys->empty()) {
        context.Error("expected a list of [time, value]");
        return;
    }
    // The curves are built here and handed over after the last key has been read, so a bad key
    // leaves no half-read curve in the caller's list.
    std::vector<AnimationClip::Curve> made(props.size());
    for (size_t p = 0; p < props.size(); ++p) {
        made[p].path = path;
        made[p].property = props[p];
        made[p].smooth = ease == "smooth";
    }
    for (size_t k = 0; k < keys->size(); ++k) {
        PlaceScope keyPlace(context, std::to_string(k));
        const nlohmann::json& key = (*keys)[k];
        if (!key.is_array() || key.size() != 2) {
            context.Error("expected [time, value]");
            return;
        }
        // The loaders below report into the context and their results are not checked here, so
        // growth of the errors since this point is what shows that the time or the value was bad.
        const size_t before = context.errors().size();
        float time = 0;
        {
            PlaceScope at(context, "0");
            FieldTraits<float>::Load(time, key[0], context);
        }
        PlaceScope at(context, "1");
        const nlohmann::json& v = key[1];
        std::vector<float> values(props.size(), 0.0f);
        const Picture* picture = nullptr;
        if (props[0] == Property::Picture) {
            picture = dynamic_cast<const Picture*>(
                detail::LoadAssetReference(v, context, Picture::kKind));
            // Adds a message only if nothing has been reported for this key yet, so one wrong
            // reference does not produce two errors.
            if (picture == nullptr && context.errors().size() == before) {
                context.Error("expected the name of a picture");
            }
        } else if (props[0] == Property::ColorR) {
            Color color;
            FieldTraits<Color>::Load(color, v, context);
            values = {color.r, color.g, color.b, color.a};
        } else if (v.is_array() && props.size() == 2) {
            // An [x, y] pair is accepted just for position and scale, the properties with two
            // numbers.
            Vec2 pair;
            FieldTraits<Vec2>::Load(pair, v, context);
            values = {pair.x, pair.y};
        } else {
            float number = 0;
            FieldTraits<float>::Load(number, v, context);
            // One number serves all components: the key [0.2, 0] for scale gives both ScaleX and
            // ScaleY the value 0 at 0.2 s.
            values.assign(props.size(), number);
        }
        if (context.errors().size() != before) {
            return;
        }
        for (size_t p = 0; p < props.size(); ++p) {
            made[p].keys.push_back({time, values[p], picture});
        }
    }
    for (auto& m : made) {
        // Sorting must be stable so that keys at the same time keep their order in the file. With
        // [0, 0], [0.2, 0], [0.2, 1], [0.4, 1] the value jumps from 0 to 1 at 0.2 s; swapping the
        // middle two would give two ramps instead.
        std::stable_sort(m.keys.begin(), m.keys.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
        curves.push_back(std::move(m));
    }
}

// Loads the clip called name: "card-idle" is read from animations/card-idle.clip.json. On failure
// it returns null and leaves the reason in error, either from reading the file or from the checks
// below.
std::unique_ptr<Asset> Load(Assets& assets, std::string_view name, std::string& error) {
    const std::string label = "animations/" + std::string(name) + ".clip.json";
    const std::optional<nlohmann::json> read = ReadAssetJson(assets, label, error);
    if (!read) {
        return nullptr;
    }
    const nlohmann::json& j = *read;
    DataFileContext context(assets, label);
    // A length below zero is refused further down, so this start value cannot pass for a real
    // length. Zero is accepted.
    float length = -1;
    bool loop = false;
    std::vector<AnimationClip::Curve> curves;
    if (!j.is_object()) {
        context.Error("a clip is an object with its Length in seconds and its Curves");
    } else if (ReadMember(j, "Length", length, context) && length < 0) {
        PlaceScope place(context, "Length");
        context.Error("a clip needs its length in seconds");
    } else if (ReadMember(j, "Loop", loop, context)) {
        PlaceScope place(context, "Curves");
        const auto list = j.find("Curves");
        // Curves may be left out: the clip then changes nothing but still has its length, which
        // exit times are measured against.
        if (list != j.end() && !list->is_array()) {
            context.Error("expected a list of curves");
        } else if (list != j.end()) {
            for (size_t i = 0; i < list->size(); ++i) {
                // A curve that fails does not end the loop, so the problems of several curves are
                // reported in one load.
                PlaceScope item(context, std::to_string(i));
                ReadCurve((*list)[i], curves, context);
            }
        }
    }
    if (!context.ok()) {
        error = context.errors();
        return nullptr;
    }
    return std::make_unique<AnimationClip>(std::string(name), length, loop, std::move(curves));
}

}  // namespace

// Finds the value at a time by interpolating between the two keys around it; before the first key
// and after the last, the value holds. With keys [0, 1] and [0.2, 0], time 0.05 gives t = 0.25 and
// a linear value of 0.75; smooth turns t into 0.15625 and the value into about 0.84.
float AnimationClip::Sample(const Curve& curve, float time) {
    const auto& keys = curve.keys;
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        // This is the first key later than time, so the key before it is at or before time. The
        // divisor is therefore above zero even when keys share a time.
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

// Curves are applied in file order, so of two curves for the same property of the same object the
// later one wins.
void AnimationClip::Apply(Object& root, float time, bool fadesOnly) const {
    const AnimatedLook& look = AnimatedLook::Current();
    for (const Curve& curve : curves_) {
        const bool moves =
            curve.property == Property::PositionX || curve.property == Property::PositionY ||
            curve.property == Property::ScaleX || curve.property == Property::ScaleY ||
            curve.property == Property::Rotation;
        if (fadesOnly && moves) {
            continue;
        }
        // The path is looked up again on each call, so no pointer to a child outlives the call. A
        // curve whose child is not found is skipped and the others still apply.
        Object* target = curve.path.empty() ? &root : root.Find(curve.path);
        if (target == nullptr) {
            continue;
        }
        // Picture keys carry no number, so there is nothing to interpolate.
        const float v = curve.property == Property::Picture ? 0 : Sample(curve, time);
        switch (curve.property) {
            case Property::PositionX:
            case Property::PositionY: {
                // Starts from the whole current position so that the other axis and z keep their
                // values; the setter is called only when the curve really changes something.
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
                look.SetAlpha(*target, v);
                break;
            case Property::ColorR:
            case Property::ColorG:
            case Property::ColorB:
            case Property::ColorA:
                // The channel is the distance from ColorR: ColorB gives 2, blue. This needs the
                // four colour properties to stay next to each other in the enum, in this order.
                look.SetColorChannel(
                    *target, static_cast<int>(curve.property) - static_cast<int>(Property::ColorR),
                    v);
                break;
            case Property::Picture: {
                // Pictures switch at their keys: with keys at 0 and 0.2, time 0.19 still shows the
                // first and 0.2 the second. Before the first key, the first picture is shown.
                const Key* shown = &curve.keys.front();
                for (const Key& k : curve.keys) {
                    if (k.time <= time) {
                        shown = &k;
                    }
                }
                look.SetPicture(*target, shown->picture);
                break;
            }
        }
    }
}

// Load is local to this file, so this registration is how the assets reach it.
void RegisterAnimationClipKind(Assets& assets) {
    assets.RegisterKind(std::string(AnimationClip::kKind), Load);
}

}  // namespace platform
