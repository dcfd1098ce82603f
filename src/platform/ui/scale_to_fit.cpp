/*
 * Turns the laid-out rectangle by the object's rotation, measures how far it reaches from the
 * pivot each way, and takes the largest even scale that keeps that reach inside the parent's
 * rectangle less Room. The limits are applied last, so MinScale holds even where the rectangle
 * then sticks out. The object is written to only when its x or y scale differs.
 */
#include "platform/ui/scale_to_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void ScaleToFit::Describe(ClassBuilder<ScaleToFit>& c) {
    c.Field("Room", &ScaleToFit::Room);
    c.Field("MinScale", &ScaleToFit::MinScale);
    c.Field("MaxScale", &ScaleToFit::MaxScale);
}

namespace {

// How far a rectangle may scale about the origin before its reach (from lowest to highest, at
// scale 1) leaves [from, to] measured from the origin.
float ScaleWithin(float lowest, float highest, float from, float to) {
    // Infinity means no limit, for a rectangle that does not reach past the pivot on that side.
    float scale = std::numeric_limits<float>::infinity();
    if (highest > 0) {
        scale = std::min(scale, to / highest);
    }
    if (lowest < 0) {
        // Both are normally negative, so -100 / -50 allows a scale of 2.
        scale = std::min(scale, from / lowest);
    }
    return scale;
}

}  // namespace

void ScaleToFit::Fit(const RectTransform& self, const Rect& parentRect) {
    const Rect& own = self.rect();
    // An empty rectangle keeps its scale; with no reach to limit it, it could jump to MaxScale.
    if (own.w <= 0 || own.h <= 0) {
        return;
    }
    // The turned rectangle's reach from the pivot, at scale 1.
    const float turn = object().localRotation() * std::numbers::pi_v<float> / 180;
    const float c = std::cos(turn);
    const float s = std::sin(turn);
    float minX = std::numeric_limits<float>::infinity();
    float maxX = -minX;
    float minY = minX;
    float maxY = -minX;
    // Once turned, any corner can be the outermost, so all four are tried.
    for (const Vec2 corner :
         {own.min(), own.max(), Vec2{own.x, own.y + own.h}, Vec2{own.x + own.w, own.y}}) {
        const float x = corner.x * c - corner.y * s;
        const float y = corner.x * s + corner.y * c;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    const Vec2 pivot = object().localPosition().xy();
    const float left = parentRect.x + Room.Left - pivot.x;
    const float right = parentRect.x + parentRect.w - Room.Right - pivot.x;
    const float bottom = parentRect.y + Room.Bottom - pivot.y;
    const float top = parentRect.y + parentRect.h - Room.Top - pivot.y;
    // A centred, unturned 200 by 100 in 500 by 300 without Room gives min(250 / 100, 150 / 50) =
    // 2.5, which the default MaxScale cuts to 2.
    const float fit =
        std::min(ScaleWithin(minX, maxX, left, right), ScaleWithin(minY, maxY, bottom, top));
    const float scale = std::clamp(fit, MinScale, MaxScale);
    const Vec3 now = object().localScale();
    if (now.x != scale || now.y != scale) {
        object().SetLocalScale({scale, scale, now.z});
    }
}

}  // namespace platform
