#pragma once

#include "platform/core/math.h"
#include "platform/core/reflection.h"

// Turns finger drags into moves of the merge game. The board is drawn turned by 45 degrees, so
// its moves lie on the screen's diagonals: a drag counts only when it goes far enough along both
// axes at once. Positions are the touch input's pixels, y growing upward.
class SwipeDetector : public platform::Component {
    PLATFORM_COMPONENT(SwipeDetector);

    platform::Vec2 fingerDownPos;  // the touch's latest position
    platform::Vec2 fingerUpPos;    // where the current swipe is measured from
    bool detectSwipeAfterRelease = false;
    float SWIPE_THRESHOLD = 20;

    void DetectSwipe();
    float VerticalMoveValue();
    float HorizontalMoveValue();
    void OnSwipeUp();
    void OnSwipeDown();
    void OnSwipeLeft();
    void OnSwipeRight();

    void Update() override;
    void OnDisable() override;

  private:
    // Whether the detector saw the current touch begin. A touch that began elsewhere (the tap on
    // the button that opened the play screen) would otherwise be measured from the last drag.
    bool tracking_ = false;
};
