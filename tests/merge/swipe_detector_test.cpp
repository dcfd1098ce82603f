// Diagonal drags on the screen become the four moves of the turned board.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "merge/merge_fixture.h"
#include "platform/core/log.h"

namespace mergetest {
namespace {

constexpr int E = kEmpty;
constexpr platform::Vec2 kStart{500, 800};

// One tile in the middle of the grid: where it goes tells which move was made.
Board MiddleTile() {
    Board board(16, E);
    board[5] = 2;
    return board;
}

// Which cell the middle tile ended in, or -1 when it did not move (or left several copies).
int Moved(MergeWorld& world) {
    const Board b = world.Pending();
    return b[5] == 2 ? -1 : static_cast<int>(std::find(b.begin(), b.end(), 2) - b.begin());
}

// A touch: begins at kStart, moves through the offsets one frame each, then lifts at the last.
void Drag(MergeWorld& world, const std::vector<platform::Vec2>& offsets) {
    world.input().InjectTouchBegan(1, kStart);
    world.Frames(1);
    for (size_t i = 0; i + 1 < offsets.size(); ++i) {
        world.input().InjectTouchMoved(1, kStart + offsets[i]);
        world.Frames(1);
    }
    world.input().InjectTouchEnded(1, kStart + offsets.back());
    world.Frames(1);
}

std::vector<std::string> Lines() {
    return platform::log::TakeRecent();
}

int Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

TEST(SwipeDetector, DiagonalsMakeTheFourMoves) {
    struct SwipeCase {
        platform::Vec2 offset;
        int endsIn;
        bool saysVertical;
    };
    const SwipeCase cases[] = {
        {{30, 30}, 7, true},     // up and right: the move right
        {{-30, 30}, 1, true},    // up and left: up
        {{-30, -30}, 4, false},  // down and left: left
        {{30, -30}, 13, false},  // down and right: down
        {{20.5f, 20.5f}, 7, true},
    };
    for (const SwipeCase& c : cases) {
        MergeWorld world;
        world.SetBoard(MiddleTile());
        Lines();
        Drag(world, {c.offset * 0.5f, c.offset});
        EXPECT_EQ(Moved(world), c.endsIn) << c.offset.x << ", " << c.offset.y;
        EXPECT_EQ(world.game().moves, 1);
        const auto lines = Lines();
        EXPECT_EQ(Count(lines, "Vertical Swipe Detected!"), c.saysVertical ? 1 : 0);
        // The half-way frame is under the threshold and the lift is measured from the swipe.
        EXPECT_EQ(Count(lines, "No Swipe Detected!"), 1);
    }
}

TEST(SwipeDetector, StraightOrShortDragsMakeNoMove) {
    const platform::Vec2 drags[] = {{400, 0}, {0, -400}, {20, 300}, {300, 20}, {20, 20}};
    for (const platform::Vec2 drag : drags) {
        MergeWorld world;
        world.SetBoard(MiddleTile());
        Lines();
        Drag(world, {drag * 0.25f, drag * 0.5f, drag});
        EXPECT_EQ(Moved(world), -1) << drag.x << ", " << drag.y;
        EXPECT_EQ(world.game().moves, 0);
        // Two moved frames and the lift, each judged and refused.
        EXPECT_EQ(Count(Lines(), "No Swipe Detected!"), 3);
    }
}

TEST(SwipeDetector, LiftIsMeasuredFromTheRecognisedSwipe) {
    MergeWorld world;
    world.SetBoard(MiddleTile());
    Drag(world, {{25, 25}, {30, 28}});
    EXPECT_EQ(Moved(world), 7);
    EXPECT_EQ(world.game().moves, 1);
    EXPECT_FLOAT_EQ(world.swipe().fingerUpPos.x, kStart.x + 25);
    EXPECT_FLOAT_EQ(world.swipe().fingerUpPos.y, kStart.y + 25);
}

TEST(SwipeDetector, AfterReleaseOnlyTheLiftIsJudged) {
    MergeWorld world;
    world.swipe().detectSwipeAfterRelease = true;
    world.SetBoard(MiddleTile());
    world.input().InjectTouchBegan(1, kStart);
    world.Frames(1);
    for (int step = 1; step <= 4; ++step) {
        world.input().InjectTouchMoved(1, kStart + platform::Vec2{-40.0f * step, 40.0f * step});
        world.Frames(1);
        EXPECT_EQ(world.game().moves, 0) << "nothing before the lift";
    }
    world.input().InjectTouchEnded(1, kStart + platform::Vec2{-160, 160});
    world.Frames(1);
    EXPECT_EQ(Moved(world), 1);
    EXPECT_EQ(world.game().moves, 1);
}

TEST(SwipeDetector, LongDragMakesOneAttemptPerThresholdButTheLockRefusesThem) {
    MergeWorld world;
    world.SetBoard(MiddleTile());
    // Each frame goes 30 px further along the same diagonal: a recognised swipe every frame.
    Drag(world, {{30, -30}, {60, -60}, {90, -90}, {120, -120}});
    EXPECT_EQ(world.game().moves, 1) << "later swipes of the drag arrive while the tile glides";
    EXPECT_FLOAT_EQ(world.swipe().fingerUpPos.x, kStart.x + 120);
}

TEST(SwipeDetector, TouchThatBeganBeforeItWasEnabledMakesNoMove) {
    MergeWorld world;
    world.SetBoard(MiddleTile());
    Drag(world, {{30, 30}});  // leaves the swipe's start behind at the drag's end
    ASSERT_TRUE(world.Settle());
    const int moves = world.game().moves;
    platform::Object& detector = world.swipe().object();
    detector.SetActive(false);
    world.input().InjectTouchBegan(1, {100, 100});
    world.Frames(1);
    detector.SetActive(true);
    world.input().InjectTouchEnded(1, {100, 100});
    world.Frames(1);
    EXPECT_EQ(world.game().moves, moves) << "a tap that opened the screen is no swipe";
}

}  // namespace
}  // namespace mergetest
