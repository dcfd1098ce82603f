/*
 * Loads motions from JSON and supplies the arithmetic for playing them: values between keys,
 * easing curves and rest values. Load reads the normal and the reduced tracks with the same
 * reader, and the constructor works out the length of each set once. Sampling is static and keeps
 * no state. It relies on what the reader ensures, at least one key per track and keys sorted by
 * time, so tracks built in code must keep to that too.
 */
#include "platform/anim/motion.h"

#include <algorithm>
#include <cmath>

#include "platform/render/asset_file.h"

namespace platform {

namespace {

using Property = Motion::Property;
using Ease = Motion::Ease;

// One name in the file can stand for several properties: "scale" drives both axes.
struct PropertyName {
    const char* name;
    std::vector<Property> properties;
};

const std::vector<PropertyName>& PropertyNames() {
    static const std::vector<PropertyName> names = {
        {"position.x", {Property::PositionX}},
        {"position.y", {Property::PositionY}},
        {"scale", {Property::ScaleX, Property::ScaleY}},
        {"scale.x", {Property::ScaleX}},
        {"scale.y", {Property::ScaleY}},
        {"rotation", {Property::Rotation}},
        {"alpha", {Property::Alpha}},
    };
    return names;
}

// Leaves out untouched when the name is unknown.
bool EaseNamed(const std::string& name, Ease& out) {
    static const std::pair<const char*, Ease> kNames[] = {
        {"linear", Ease::Linear}, {"smooth", Ease::Smooth}, {"in", Ease::In},
        {"out", Ease::Out},       {"back", Ease::Back},
    };
    for (const auto& [n, ease] : kNames) {
        if (name == n) {
            out = ease;
            return true;
        }
    }
    return false;
}

// Takes each track's last key as its end, which needs keys that are sorted and not empty. Tracks
// ending at 0.2 and 0.5 give 0.5.
float LastKey(const std::vector<Motion::Track>& tracks) {
    float last = 0;
    for (const auto& t : tracks) {
        last = std::max(last, t.keys.back().x);
    }
    return last;
}

// Reads one list of tracks; false with the place and the fault in error.
bool ReadTracks(const nlohmann::json& list, const std::string& at, std::vector<Motion::Track>& out,
                std::string& error) {
    if (!list.is_array()) {
        error = at + ": expected a list of tracks";
        return false;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string here = at + "/" + std::to_string(i);
        const nlohmann::json& t = list[i];
        if (!t.is_object()) {
            error = here + ": expected a track";
            return false;
        }
        // A key of the wrong type reads as missing, and is named below like one.
        auto text = [&](const char* key, const char* absent) {
            return t.contains(key) && t[key].is_string()
                       ? t[key].get<std::string>()
                       : std::string(t.contains(key) ? "?" : absent);
        };
        const std::string property = text("Property", "");
        const auto named = std::find_if(PropertyNames().begin(), PropertyNames().end(),
                                        [&](const PropertyName& p) { return property == p.name; });
        if (named == PropertyNames().end()) {
            error = here +
                    "/Property: expected one of position.x, position.y, scale, scale.x, "
                    "scale.y, rotation, alpha";
            return false;
        }
        Ease ease = Ease::Linear;
        if (!EaseNamed(text("Ease", "linear"), ease)) {
            error = here + "/Ease: expected linear, smooth, in, out or back";
            return false;
        }
        // Missing Keys become a null value, which is not an array and so fails the same test as a
        // wrong type.
        const nlohmann::json keys = t.contains("Keys") ? t["Keys"] : nlohmann::json();
        if (!keys.is_array() || keys.empty()) {
            error = here + "/Keys: expected a list of [seconds, value]";
            return false;
        }
        Motion::Track track;
        track.path = text("Path", "");
        // The "?" that marks a wrong type matches no property or ease, so those lookups reject it
        // by themselves; a path can be any text and needs its own test.
        if (track.path == "?") {
            error = here + "/Path: expected the name of a child";
            return false;
        }
        track.ease = ease;
        for (size_t k = 0; k < keys.size(); ++k) {
            const nlohmann::json& key = keys[k];
            // The order matters: the size is tested before the elements are read, and their types
            // before the time is converted.
            if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_number() ||
                key[0].get<float>() < 0) {
                error = here + "/Keys/" + std::to_string(k) + ": expected [seconds, value]";
                return false;
            }
            track.keys.push_back({key[0].get<float>(), key[1].get<float>()});
        }
        // Stable, so keys with equal times keep their order in the file and can make a jump: with
        // [0.2, 0], [0.2, 1] the value runs to 0 and is 1 from 0.2 on.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](Vec2 a, Vec2 b) { return a.x < b.x; });
        // Each property gets its own copy of the track, so playback deals with one property per
        // track.
        for (Property p : named->properties) {
            track.property = p;
            out.push_back(track);
        }
    }
    return true;
}

std::unique_ptr<Asset> Load(Assets& assets, std::string_view name, std::string& error) {
    const std::string label = "motions/" + std::string(name) + ".json";
    const std::optional<nlohmann::json> read = ReadAssetJson(assets, label, error);
    if (!read) {
        return nullptr;
    }
    const nlohmann::json& j = *read;
    std::vector<Motion::Track> tracks;
    std::vector<Motion::Track> reduced;
    std::string fault;
    if (!j.is_object() || !j.contains("Tracks")) {
        fault = "/Tracks: a motion needs its tracks";
    } else if (ReadTracks(j["Tracks"], "/Tracks", tracks, fault) && j.contains("Reduced")) {
        // The result can be ignored because a failure also fills fault, which is tested next for
        // both lists.
        ReadTracks(j["Reduced"], "/Reduced", reduced, fault);
    }
    if (!fault.empty()) {
        error = label + ": " + fault;
        return nullptr;
    }
    // Tests for the member, not for an empty list: a file with "Reduced": [] keeps no reduced
    // tracks, while one without it falls back on its alpha tracks. If there are none of those
    // either, the reduced length is 0.
    if (!j.contains("Reduced")) {
        for (const auto& t : tracks) {
            if (t.property == Property::Alpha) {
                reduced.push_back(t);
            }
        }
    }
    return std::make_unique<Motion>(std::string(name), std::move(tracks), std::move(reduced));
}

}  // namespace

// The lengths are read from the members, as the parameters have been moved from by then. This
// depends on tracks_ and reduced_ being declared before the lengths, since members are initialized
// in declaration order.
Motion::Motion(std::string name, std::vector<Track> tracks, std::vector<Track> reduced)
    : Asset(std::move(name)),
      tracks_(std::move(tracks)),
      reduced_(std::move(reduced)),
      length_(tracks_.empty() ? 0 : LastKey(tracks_)),
      reducedLength_(reduced_.empty() ? 0 : LastKey(reduced_)) {}

// Every curve gives 0 at 0 and 1 at 1, so a track meets its keys exactly. t is not clamped here;
// Sample passes values from 0 up to but not including 1.
float Motion::Eased(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::Smooth:
            // Flat at both ends: 0.25 gives about 0.16, and 0.5 gives 0.5.
            return t * t * (3 - 2 * t);
        case Ease::In:
            return t * t * t;
        case Ease::Out: {
            // The mirror image of In: halfway through, In has reached 0.125 and this 0.875.
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::Back: {
            // Overshoots by about a tenth of the way, then settles on the end.
            constexpr float c = 1.70158f;
            const float u = t - 1;
            // At t = 0.5, u is -0.5 and the result about 1.09, already past the end; the squared
            // and cubed terms then shrink to 0, which brings it back to 1.
            return 1 + (c + 1) * u * u * u + c * u * u;
        }
    }
    return t;
}

float Motion::Sample(const Track& track, float seconds) {
    const auto& keys = track.keys;
    // Holds the first value until its time comes, so a track whose first key is later than 0
    // starts with that value. It also gives the loop a key before the searched one.
    if (seconds <= keys.front().x) {
        return keys.front().y;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        // The strict comparison means b lies later than seconds and a does not, so the divisor is
        // above 0 even with equal key times.
        if (seconds < keys[i].x) {
            const Vec2 a = keys[i - 1];
            const Vec2 b = keys[i];
            // For keys [0, -60] and [0.2, 0] with ease out, 0.1 s is half the way, eased to 0.875,
            // which gives -7.5.
            const float t = Eased(track.ease, (seconds - a.x) / (b.x - a.x));
            return a.y + (b.y - a.y) * t;
        }
    }
    return keys.back().y;
}

// A property added to the enum needs a case here, or it falls through to 0, which is wrong for
// anything that multiplies.
float Motion::Rest(Property property) {
    switch (property) {
        case Property::PositionX:
        case Property::PositionY:
        case Property::Rotation:
            return 0;
        case Property::ScaleX:
        case Property::ScaleY:
        case Property::Alpha:
            return 1;
    }
    return 0;
}

void RegisterMotionKind(Assets& assets) {
    assets.RegisterKind(std::string(Motion::kKind), Load);
}

}  // namespace platform
