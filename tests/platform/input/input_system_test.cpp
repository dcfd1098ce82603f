/*
 * Checks how injected touches, keys and window events become the input state that a frame sees.
 * Input is queued between frames, and Toolkit::Frames makes it visible, so a test injects first,
 * runs a frame and then reads. Touch phases and key presses belong to single frames, which is why
 * the number of frames run matters in these tests.
 */
#include "platform/input/input_system.h"

#include <gtest/gtest.h>

#include "platform/ui/toolkit_fixture.h"

namespace platform {
namespace {

using testing::Toolkit;

TEST(InputSystemTest, ATapBetweenTwoFramesIsSeenAsBeganThenEnded) {
    Toolkit ui;
    InputSystem& input = ui.driver.input();
    // All three arrive before one frame. The move is folded into the first frame, which shows
    // Began at (15, 25), and the end is held back for the next, so a short tap is not lost.
    input.InjectTouchBegan(0, {10, 20});
    input.InjectTouchMoved(0, {15, 25});
    input.InjectTouchEnded(0, {30, 40});
    ui.Frames(1);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(input.touches()[0].position, (Vec2{15, 25}));
    ui.Frames(1);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    // Measured from the last position shown: (30, 40) minus (15, 25).
    EXPECT_EQ(input.touches()[0].delta, (Vec2{15, 15}));
    // An ended touch stays in the list for the one frame that shows Ended and is then removed.
    ui.Frames(1);
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(InputSystemTest, HeldTouchesAreStationaryUntilTheyMove) {
    Toolkit ui;
    InputSystem& input = ui.driver.input();
    input.InjectTouchBegan(3, {100, 100});
    // The first frame shows Began, and the second shows the held finger.
    ui.Frames(2);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
    input.InjectTouchMoved(3, {120, 90});
    ui.Frames(1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input.touches()[0].delta, (Vec2{20, -10}));
}

TEST(InputSystemTest, WithoutMultiTouchOnlyTheFirstFingerCounts) {
    for (bool multi : {true, false}) {
        SCOPED_TRACE(multi ? "multi-touch" : "single touch");
        Toolkit ui;
        InputSystem& input = ui.driver.input();
        input.SetMultiTouchEnabled(multi);
        input.InjectTouchBegan(1, {100, 100});
        input.InjectTouchBegan(2, {500, 500});
        ui.Frames(1);
        EXPECT_EQ(input.touchCount(), multi ? 2 : 1);
        EXPECT_EQ(input.touches()[0].id, 1);
        input.InjectTouchEnded(2, {500, 500});
        ui.Frames(1);
        // With multi-touch the ended second finger still counts for this frame. Without it, the
        // end of a finger that was never taken in must not remove the first.
        EXPECT_EQ(input.touchCount(), multi ? 2 : 1);
    }
}

TEST(InputSystemTest, KeyDownLastsOneFrame) {
    Toolkit ui;
    InputSystem& input = ui.driver.input();
    // No release is injected, so it is the next frame alone that clears the key-down state.
    input.InjectKey(Key::Escape);
    input.InjectKey(Key::W);
    ui.Frames(1);
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
    EXPECT_TRUE(input.GetKeyDown(Key::W));
    EXPECT_FALSE(input.GetKeyDown(Key::S));
    ui.Frames(1);
    EXPECT_FALSE(input.GetKeyDown(Key::Escape));
}

TEST(InputSystemTest, WindowEventsBecomeTouchesInPixelsFromTheBottom) {
    Toolkit ui;
    InputSystem& input = ui.driver.input();
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.which = 0;
    down.button.x = 100;  // window points; the window is half the output's size
    down.button.y = 30;
    // The mouse position is scaled by 2 and flipped: x is 100 * 2 = 200, and y is 1920 - 30 * 2 =
    // 1860.
    input.HandleEvent(down, {2, 2}, {1080, 1920});
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    // SDL gives finger positions as fractions of the window from the top left, so 0.5 becomes 540
    // and 0.25 becomes 1920 - 480 = 1440.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    input.HandleEvent(finger, {2, 2}, {1080, 1920});
    SDL_Event fake = down;  // the mouse event a touch screen adds
    // SDL marks mouse events made from touches with this id. They have to be dropped, or one
    // finger would count twice and the total below would be 3.
    fake.button.which = SDL_TOUCH_MOUSEID;
    input.HandleEvent(fake, {2, 2}, {1080, 1920});
    SDL_Event back{};
    back.type = SDL_KEYDOWN;
    // The back key of Android is reported as Escape.
    back.key.keysym.sym = SDLK_AC_BACK;
    input.HandleEvent(back, {2, 2}, {1080, 1920});
    ui.Frames(1);
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touches()[0].position, (Vec2{200, 1920 - 60}));
    EXPECT_EQ(input.touches()[1].position, (Vec2{540, 1440}));
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
}

}  // namespace
}  // namespace platform
