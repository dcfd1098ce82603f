// Both games played by a script, each frame laid out as the app lays it out (only what was marked
// as changed) and then laid out whole: the whole layout must find nothing left to move, on every
// frame, on every screen the script passes through.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "memory/play/card_button.h"
#include "memory/play/card_controller.h"
#include "memory/shell/main_controller.h"
#include "merge/game_controller_tovik.h"
#include "merge/main_controller_tovik.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "platform/input/input_system.h"
#include "platform/loop/driver.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "registry/register_all.h"

namespace {

// Runs one scene frame by frame and, after each frame, compares the rectangles left by the marked
// layout with those a full layout gives.
class CheckedLayout {
  public:
    // The fixed seed makes a run repeatable, and the preferences live in memory, so no earlier run
    // can change what is played.
    explicit CheckedLayout(const std::string& scene)
        : prefs_(platform::Preferences::OpenInMemory()) {
        platform::log::SetEchoToStderr(false);
        platform::RuntimeOptions options;
        options.assetRoot = HALVORN_SOURCE_ASSETS;
        options.seed = 5;
        runtime_ = std::make_unique<platform::Runtime>(AllComponents(), options);
        runtime_->SetPreferences(prefs_.get());
        platform::DriverOptions driverOptions;
        driverOptions.screen.width = 1080;
        driverOptions.screen.height = 2400;
        driverOptions.drawing = false;
        driver_ = std::make_unique<platform::Driver>(*runtime_, driverOptions);
        std::string error;
        if (!runtime_->LoadSceneNow(scene, &error)) {
            // ASSERT macros cannot be used in a constructor. The failure recorded here makes every
            // later call of Frames return without running anything.
            ADD_FAILURE() << error;
        }
    }
    ~CheckedLayout() {
        // The driver is built on the runtime, so it goes first. Resetting both here also keeps
        // whatever they log while closing off standard error.
        driver_.reset();
        runtime_.reset();
        platform::log::SetEchoToStderr(true);
    }

    // Runs frames, checking each; stops at the first where a whole layout moves something.
    void Frames(int count) {
        for (int i = 0; i < count && !::testing::Test::HasFailure(); ++i) {
            driver_->RunFrame(1.0 / 60);
            // As a drawn frame is: what changed after the interface's turn (an animation moving
            // a rectangle) is laid out before drawing.
            driver_->ui().RefreshLayout();
            // Read before the full layout below, whose own work must not be counted as the
            // frame's.
            const uint64_t laidOut = driver_->ui().laidOutCount();
            const auto marked = Snapshot();
            driver_->ui().RelayoutEverything();
            const auto whole = Snapshot();
            std::string moved;
            // A rectangle found only in the second snapshot counts as moved too. Values are
            // compared exactly, with no tolerance.
            for (const auto& [path, laid] : whole) {
                if (const auto it = marked.find(path);
                    it == marked.end() || !(it->second == laid)) {
                    moved += " " + path->object().Path();
                }
            }
            ASSERT_EQ(moved, "") << "frame " << runtime_->time().frameCount
                                 << ": a whole layout moved what the marks missed";
            ++frames;
            // The old count was taken after the previous frame's full layout. If it was 500 then
            // and is 500 now, this frame laid nothing out; 503 would mean that it did.
            stillFrames += laidOut == laidOutBefore_ ? 1 : 0;
            laidOutBefore_ = driver_->ui().laidOutCount();
        }
    }
    // Adding a half rounds to the nearest frame, so 2.5 seconds is 150 frames and a product just
    // under a whole number does not lose one.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

    // Throws when nothing is there, since a reference cannot be null; the exception fails the
    // test.
    platform::Object& Find(std::string_view path) {
        platform::Object* found = runtime_->FindObject(path);
        if (found == nullptr) {
            throw std::runtime_error("no object at " + std::string(path));
        }
        return *found;
    }
    platform::InputSystem& input() { return driver_->input(); }
    platform::Runtime& runtime() { return *runtime_; }
    int frames = 0;
    int stillFrames = 0;  // frames that laid nothing out

  private:
    // The state compared for each rectangle: its anchors and offsets, the resulting rectangle, and
    // the object's own position and scale.
    struct Laid {
        platform::Vec2 offsetMin, offsetMax, anchorMin, anchorMax;
        platform::Rect rect;
        platform::Vec3 position, scale;
        friend bool operator==(const Laid&, const Laid&) = default;
    };
    std::map<const platform::RectTransform*, Laid> Snapshot() const {
        std::map<const platform::RectTransform*, Laid> out;
        // Objects under the kept root lie outside the scene's tree, so both roots are walked.
        for (platform::Object* root : {&runtime_->sceneRoot(), &runtime_->keptRoot()}) {
            Collect(*root, out);
        }
        return out;
    }
    static void Collect(const platform::Object& o,
                        std::map<const platform::RectTransform*, Laid>& out) {
        if (const auto* rt = o.GetComponent<platform::RectTransform>()) {
            out[rt] = {rt->OffsetMin, rt->OffsetMax,     rt->AnchorMin, rt->AnchorMax,
                       rt->rect(),    o.localPosition(), o.localScale()};
        }
        // Children are visited even when their parent has no rectangle of its own.
        for (size_t i = 0; i < o.childCount(); ++i) {
            Collect(*o.child(i), out);
        }
    }

    // Members are destroyed in reverse order, so the preferences, which the runtime holds by plain
    // pointer, outlive it.
    std::unique_ptr<platform::Preferences> prefs_;
    std::unique_ptr<platform::Runtime> runtime_;
    std::unique_ptr<platform::Driver> driver_;
    uint64_t laidOutBefore_ = 0;
};

TEST(LayoutMarks, TheMemoryGamePlayedFrameByFrameIsLaidOutAsAWholeLayoutWould) {
    CheckedLayout play("memory");
    play.Frames(30);
    play.Find("Memory/Screens/MainScreen/Easy").GetComponent<platform::Button>()->Press();
    play.Seconds(2.5);
    platform::Object& container = play.Find("Memory/Screens/LevelScreen/Container");
    // The last child of the container is taken as the board in play; its first child holds the
    // rows, and each row holds the cards.
    platform::Object* board = container.child(container.childCount() - 1)->child(0);
    // Cards are grouped by the name of their character, so the loop below turns matching cards one
    // after the other.
    std::map<std::string, std::vector<CardController*>> faces;
    for (size_t r = 0; r < board->childCount(); ++r) {
        for (size_t c = 0; c < board->child(r)->childCount(); ++c) {
            if (auto* card = board->child(r)->child(c)->GetComponent<CardController>()) {
                faces[card->GetCharacter()->name()].push_back(card);
            }
        }
    }
    // Fewer than two faces would mean that no real board was found and the play below would
    // exercise next to nothing.
    ASSERT_GE(faces.size(), 2u);
    for (auto& [face, pair] : faces) {
        for (CardController* card : pair) {
            card->CardBody->GetComponent<CardButton>()->Press();
            play.Frames(2);
        }
        play.Seconds(0.6);
    }
    play.Seconds(3);  // the next level comes in
    // The achievements list, dragged up and down.
    auto* shell = play.Find("Memory").GetComponent<MainController>();
    shell->ToggleScreen(&play.Find("Memory/Screens/AchievementsScreen"));
    play.Seconds(1);
    play.input().InjectTouchBegan(1, {540, 1400});
    for (int i = 0; i < 40; ++i) {
        // The finger goes from 1400 to 1020 in steps of 20, then jumps back to 1400 in a single
        // frame and repeats, so both slow and sudden moves are checked.
        play.input().InjectTouchMoved(1, {540, 1400.0f - 20.0f * static_cast<float>(i % 20)});
        play.Frames(1);
    }
    play.input().InjectTouchEnded(1, {540, 1100});
    play.Seconds(1.5);
    shell->ToggleScreen(&play.Find("Memory/Screens/SettingsScreen"));
    play.Seconds(1);
    // If every frame laid everything out, the comparisons would all pass and the marks would save
    // nothing; this catches that.
    EXPECT_GT(play.stillFrames, 0) << "some frames lay nothing out";
}

TEST(LayoutMarks, TheMergeGamePlayedFrameByFrameIsLaidOutAsAWholeLayoutWould) {
    // The move state is static and outlives a scene, so it is cleared before the game loads and
    // again at the end for whichever test follows.
    GameControllerTovik::ResetMoveState();
    CheckedLayout play("merge");
    play.Frames(3);
    play.Find("Merge").GetComponent<MainControllerTovik>()->StartGame();
    play.Seconds(0.5);
    const platform::Key keys[] = {platform::Key::W, platform::Key::D, platform::Key::S,
                                  platform::Key::A};
    // Three rounds of the four keys, each followed by 18 checked frames.
    for (int i = 0; i < 12; ++i) {
        play.input().InjectKey(keys[i % 4]);
        play.Seconds(0.3);
    }
    // After the keys, a swipe of 400 pixels along y, with a frame between its steps so that each
    // is handled separately.
    play.input().InjectTouchBegan(1, {540, 1000});
    play.Frames(1);
    play.input().InjectTouchMoved(1, {540, 700});
    play.Frames(1);
    play.input().InjectTouchEnded(1, {540, 600});
    play.Seconds(0.5);
    EXPECT_GT(play.stillFrames, 0) << "some frames lay nothing out";
    GameControllerTovik::ResetMoveState();
}

}  // namespace
