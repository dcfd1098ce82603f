#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ui/selectable.h"

namespace platform {

class RectTransform;

// A viewport the player drags a tall list through, up and down. The control's own rectangle is
// the viewport; Content is the rectangle holding the rows (a child of the control's object, or of
// a child that fills it), normally anchored to the top. The content follows the finger one to
// one and, let go, coasts on and slows down; it never rests past its ends: its top edge no lower
// than the viewport's top, its bottom edge no higher than the viewport's bottom. Content no
// taller than the viewport stays at the top.
//
// Taps reach the control through a graphic that takes taps on its object (a transparent Image).
// A drag that starts on something inside Content that is not a control scrolls too; one that
// starts on a control inside Content goes to that control.
//
// Distances are in the units of Content's parent (canvas units when nothing between is scaled);
// coasting runs in unscaled time, so a paused game's menus still scroll.
class ScrollRect : public Selectable {
    PLATFORM_COMPONENT(ScrollRect);

    RectTransform* Content = nullptr;
    // Off: the finger leaves the content where it is.
    bool Vertical = true;
    // Off: the content stops where the finger lets go.
    bool Inertia = true;
    // The fraction of its speed coasting content keeps after one second: 0 stops at once, 1
    // never slows down.
    float DecelerationRate = 0.135f;
    // Makes Content exactly as tall as its VerticalLayoutGroup stacks its shown children (the
    // padding, the children's own heights, the spacing), keeping its top edge in place. Only for
    // a group that does not size its children's heights.
    bool FitContent = false;
    // Where the list stands, 0 at the top to 1 at the bottom. Kept up to date by the control;
    // a new value written from outside (a scene file, code) is taken at the next layout.
    float NormalizedPosition = 0;

    // How far one notch of a mouse wheel moves the content, in the units of Content's parent.
    float WheelStep = 120;

    // Jumps there at once and stops any coasting.
    void SetNormalizedPosition(float position);
    // A mouse wheel turned by this many notches over the list, positive towards its bottom:
    // the content moves up that many steps, as far as its end, and any coasting stops.
    void Scroll(float notches);
    float GetNormalizedPosition() { return NormalizedPosition; }
    void ScrollToTop() { SetNormalizedPosition(0); }

    // How far the content is moved up from the top, and the farthest it can go (how much taller
    // than the viewport it is, or 0), in the units of Content's parent.
    float offset() const;
    float range() const;
    // Coasting speed in units a second, positive upward (towards the bottom of the list).
    float velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    // Fits and re-clamps the content once the frame's layout is done, so rows placed or removed
    // during the frame count before it is drawn.
    void RefreshState() override;
    void Update() override;
    void OnDisable() override;

  private:
    // Where Content stands against the viewport, in the space of Content's parent.
    struct Span {
        float offset = 0;
        float range = 0;
    };
    struct Sample {
        double time;
        float offset;
    };
    std::optional<Span> Measure() const;
    // A pixel on this control's own canvas; the finger may be over another one.
    std::optional<Vec2> CanvasPoint(Vec2 pixel) const;
    // The finger's height in the space of Content's parent, where its offsets are.
    std::optional<float> PointerHeight(const PointerEvent& event) const;
    // Whether a finger went down over the viewport this frame, wherever the tap went.
    bool FingerWentDown() const;
    bool FitHeight();
    bool MoveTo(float offset, const Span& now);
    void Settle();
    void ShowPosition(float offset, float range);
    void Remember(float offset);
    float ReleaseSpeed() const;

    bool dragging_ = false;
    int touchId_ = 0;
    float grabPointer_ = 0;  // the finger's height when it went down
    float grabOffset_ = 0;   // the offset then
    std::vector<Sample> samples_;
    float velocity_ = 0;
    uint64_t releaseFrame_ = 0;
    float shownNormalized_ = 0;
};

}  // namespace platform
