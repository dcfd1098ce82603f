#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/math.h"

namespace platform {

class Object;
class Picture;

// Property tweens over time, from assets/animations/NAME.clip.json:
//   { "Length": 0.4, "Loop": false,
//     "Curves": [
//       { "Path": "", "Property": "scale.x", "Keys": [[0, 1], [0.2, 0], [0.4, 1]], "Ease": "smooth"
//       }, { "Path": "Face", "Property": "picture", "Keys": [[0, "card-back"], [0.2, "card-star"]]
//       } ] }
// Path is a child of the animated object ("" for itself). Properties: position, position.x,
// position.y, scale (a number for both axes, or [x, y]), scale.x, scale.y, rotation (degrees),
// alpha (the object's CanvasGroup, else its graphic's colour), color (its graphic's colour), and
// picture (its Image's picture, swapped at each key's time). Values between keys are linear, or
// eased in and out with "Ease": "smooth".
class AnimationClip : public Asset {
  public:
    static constexpr std::string_view kKind = "animation-clip";

    enum class Property {
        PositionX,
        PositionY,
        ScaleX,
        ScaleY,
        Rotation,
        Alpha,
        ColorR,
        ColorG,
        ColorB,
        ColorA,
        Picture
    };
    struct Key {
        float time = 0;
        float value = 0;
        const ::platform::Picture* picture = nullptr;
    };
    struct Curve {
        std::string path;
        Property property = Property::PositionX;
        bool smooth = false;
        std::vector<Key> keys;
    };

    AnimationClip(std::string name, float length, bool loop, std::vector<Curve> curves)
        : Asset(std::move(name)), length_(length), loop_(loop), curves_(std::move(curves)) {}
    std::string_view kind() const override { return kKind; }
    float length() const { return length_; }
    bool loop() const { return loop_; }
    const std::vector<Curve>& curves() const { return curves_; }

    // Writes every curve's value at a time (seconds into the clip) to the objects below root;
    // with fadesOnly, none of the moves, turns and scaling.
    void Apply(Object& root, float time, bool fadesOnly = false) const;
    static float Sample(const Curve& curve, float time);

  private:
    float length_;
    bool loop_;
    std::vector<Curve> curves_;
};

void RegisterAnimationClipKind(Assets& assets);

}  // namespace platform
