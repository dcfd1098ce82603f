#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"

namespace platform {

// A short movement laid over what an object already shows, from assets/motions/NAME.json:
//   { "Tracks": [ { "Property": "alpha", "Keys": [[0, 0], [0.2, 1]], "Ease": "out" },
//                 { "Property": "position.y", "Keys": [[0, -60], [0.2, 0]], "Ease": "out" } ],
//     "Reduced": [ { "Property": "alpha", "Keys": [[0, 0.6], [0.15, 1]] } ] }
// Keys are [seconds, value]. Values are relative to where the object rests when the motion
// starts, so a motion never fights the layout or the game: position.x, position.y (canvas units)
// and rotation (degrees) are added to it, scale, scale.x, scale.y and alpha (the object's
// CanvasGroup, else its graphic's colour) multiply it. A motion ends on its last keys; one whose
// last keys are not the rest (0 added, 1 times) leaves the object there.
//
// With reduced motion (a player's choice) only the alpha tracks play, and the Reduced tracks in
// their place when the motion gives them: movement turns into a fade, or into nothing.
//
// Path names a child of the moved object ("" for itself). Ease is linear, smooth (in and out),
// in, out (fast, then settling) or back (overshoots a little, then settles).
class Motion : public Asset {
  public:
    static constexpr std::string_view kKind = "motion";

    enum class Property { PositionX, PositionY, ScaleX, ScaleY, Rotation, Alpha };
    enum class Ease { Linear, Smooth, In, Out, Back };
    struct Track {
        std::string path;
        Property property = Property::Alpha;
        Ease ease = Ease::Linear;
        std::vector<Vec2> keys;  // [seconds, value], sorted by time
    };

    Motion(std::string name, std::vector<Track> tracks, std::vector<Track> reduced);
    std::string_view kind() const override { return kKind; }

    // The tracks played with or without reduced motion.
    const std::vector<Track>& tracks(bool reduced) const { return reduced ? reduced_ : tracks_; }
    // Seconds until the last key of those tracks.
    float length(bool reduced) const { return reduced ? reducedLength_ : length_; }

    static float Sample(const Track& track, float seconds);
    static float Eased(Ease ease, float t);
    // The value a property has at rest: 0 for what is added, 1 for what multiplies.
    static float Rest(Property property);

  private:
    std::vector<Track> tracks_;
    std::vector<Track> reduced_;
    float length_ = 0;
    float reducedLength_ = 0;
};

void RegisterMotionKind(Assets& assets);

}  // namespace platform
