/*
 * Follows a touch from its beginning, measures the drag and passes a long enough diagonal one to
 * the registered game as one of four moves. Update keeps the two positions current and calls
 * DetectSwipe, which compares them and starts measuring afresh after each accepted swipe. A finger
 * that stays down can therefore make several moves in one drag while detectSwipeAfterRelease is
 * off.
 */
#include "merge/swipe_detector.h"

#include <cmath>

#include "merge/game_controller_tovik.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"

void SwipeDetector::Describe(platform::ClassBuilder<SwipeDetector>& c) {
    c.Field("fingerDownPos", &SwipeDetector::fingerDownPos);
    c.Field("fingerUpPos", &SwipeDetector::fingerUpPos);
    c.Field("detectSwipeAfterRelease", &SwipeDetector::detectSwipeAfterRelease);
    c.Field("SWIPE_THRESHOLD", &SwipeDetector::SWIPE_THRESHOLD);
    c.Operation("DetectSwipe", &SwipeDetector::DetectSwipe);
    c.Operation("VerticalMoveValue", &SwipeDetector::VerticalMoveValue);
    c.Operation("HorizontalMoveValue", &SwipeDetector::HorizontalMoveValue);
    c.Operation("OnSwipeUp", &SwipeDetector::OnSwipeUp);
    c.Operation("OnSwipeDown", &SwipeDetector::OnSwipeDown);
    c.Operation("OnSwipeLeft", &SwipeDetector::OnSwipeLeft);
    c.Operation("OnSwipeRight", &SwipeDetector::OnSwipeRight);
}

void SwipeDetector::Update() {
    const platform::InputSystem* input = platform::InputSystem::Of(runtime());
    if (input == nullptr) {
        return;
    }
    for (const platform::Touch& touch : input->touches()) {
        if (touch.phase == platform::TouchPhase::Began) {
            // Both ends start at the same point, so nothing of the previous drag counts towards
            // this one.
            fingerUpPos = touch.position;
            fingerDownPos = touch.position;
            tracking_ = true;
        }
        if (!tracking_) {
            continue;
        }
        // With detectSwipeAfterRelease set, movement is passed over here and the drag is judged
        // once, at its end.
        if (touch.phase == platform::TouchPhase::Moved && !detectSwipeAfterRelease) {
            fingerDownPos = touch.position;
            DetectSwipe();
        }
        if (touch.phase == platform::TouchPhase::Ended) {
            fingerDownPos = touch.position;
            DetectSwipe();
            tracking_ = false;
        }
    }
}

void SwipeDetector::OnDisable() {
    // A finger still down when the component is disabled has to be lifted and put down again
    // before it counts.
    tracking_ = false;
}

void SwipeDetector::DetectSwipe() {
    // Both axes must exceed the threshold: at 20, a drag of 60 by 20 is rejected and one of 60 by
    // 21 passes.
    if (VerticalMoveValue() <= SWIPE_THRESHOLD || HorizontalMoveValue() <= SWIPE_THRESHOLD) {
        // The drag goes on being measured from where it began.
        platform::log::Info("No Swipe Detected!");
        return;
    }
    const float dx = fingerDownPos.x - fingerUpPos.x;
    const float dy = fingerDownPos.y - fingerUpPos.y;
    if (dy > 0) {
        platform::log::Info("Vertical Swipe Detected!");
    }
    // The signs pick the diagonal: from (100, 100) to (160, 150) dx is 60 and dy is 50, up and to
    // the right on screen, which is the board's right move. With a threshold of zero or more,
    // neither can be zero here.
    if (dy > 0 && dx > 0) {
        OnSwipeRight();
    } else if (dy < 0 && dx < 0) {
        OnSwipeLeft();
    } else if (dy > 0 && dx < 0) {
        OnSwipeUp();
    } else if (dy < 0 && dx > 0) {
        OnSwipeDown();
    }
    fingerUpPos = fingerDownPos;
}

float SwipeDetector::VerticalMoveValue() {
    return std::abs(fingerDownPos.y - fingerUpPos.y);
}

float SwipeDetector::HorizontalMoveValue() {
    return std::abs(fingerDownPos.x - fingerUpPos.x);
}

// Without a registered game there is nothing to move; the swipe is dropped.
void SwipeDetector::OnSwipeUp() {
    if (GameControllerTovik::instance != nullptr) {
        GameControllerTovik::instance->AttemptMoveUp();
    }
}
void SwipeDetector::OnSwipeDown() {
    if (GameControllerTovik::instance != nullptr) {
        GameControllerTovik::instance->AttemptMoveDown();
    }
}
void SwipeDetector::OnSwipeLeft() {
    if (GameControllerTovik::instance != nullptr) {
        GameControllerTovik::instance->AttemptMoveLeft();
    }
}
void SwipeDetector::OnSwipeRight() {
    if (GameControllerTovik::instance != nullptr) {
        GameControllerTovik::instance->AttemptMoveRight();
    }
}
