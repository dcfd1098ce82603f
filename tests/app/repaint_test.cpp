// Both games played by a script, each frame drawn as the app draws it (only what changed, or whole
// from the kept picture of what stays as it is) and then drawn whole from nothing: the two pictures
// must be the same, byte for byte, on every frame.

#include <gtest/gtest.h>

#include <cstring>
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
#include "platform/render/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/renderer.h"
#include "registry/register_all.h"

namespace {

// A shipped scene drawn small, every frame checked against a full redraw.
class CheckedPlay {
  public:
    // The fixed seed makes each run play the same game. The in-memory store is handed over before
    // the scene loads, so the scene starts from empty preferences.
    explicit CheckedPlay(const std::string& scene) : prefs_(platform::Preferences::OpenInMemory()) {
        platform::log::SetEchoToStderr(false);
        platform::RuntimeOptions options;
        options.assetRoot = HALVORN_SOURCE_ASSETS;
        options.seed = 11;
        runtime_ = std::make_unique<platform::Runtime>(AllComponents(), options);
        runtime_->SetPreferences(prefs_.get());
        platform::DriverOptions driverOptions;
        driverOptions.screen.width = 270;
        driverOptions.screen.height = 480;
        driver_ = std::make_unique<platform::Driver>(*runtime_, driverOptions);
        driver_->renderer()->SetAlwaysDraw(true);
        std::string error;
        if (!runtime_->LoadSceneNow(scene, &error)) {
            ADD_FAILURE() << error;
        }
    }
    // The driver works on the runtime and the runtime holds a plain pointer to the store, so they
    // are taken down in that order; the store itself goes last, as a member, after this body.
    ~CheckedPlay() {
        driver_.reset();
        runtime_.reset();
        platform::log::SetEchoToStderr(true);
    }

    // Runs frames, comparing each; stops at the first that differs.
    void Frames(int count) {
        for (int i = 0; i < count && !::testing::Test::HasFailure(); ++i) {
            platform::Renderer& renderer = *driver_->renderer();
            // As after an exposed window: drawn whole, from what is kept.
            const bool exposed = fullRedrawEvery > 0 && frames % fullRedrawEvery == 0;
            if (exposed) {
                renderer.Invalidate();
            }
            driver_->RunFrame(1.0 / 60);
            if (exposed && renderer.backdropGraphics() > 0) {
                ++redrawnFromBackdrop;
            }
            const platform::SurfacePtr tracked = driver_->screen()->Capture();
            if (!renderer.repainted().empty()) {
                ++repaintedFrames;
            }
            renderer.SetChangeTracking(false);
            renderer.DrawFrame();
            renderer.SetChangeTracking(true);
            const platform::SurfacePtr whole = driver_->screen()->Capture();
            ASSERT_TRUE(tracked && whole);
            const size_t bytes = static_cast<size_t>(tracked->pitch) * tracked->h;
            ASSERT_EQ(std::memcmp(tracked->pixels, whole->pixels, bytes), 0)
                << "frame " << runtime_->time().frameCount << " differs from a full redraw";
            ++frames;
        }
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

    platform::Object& Find(std::string_view path) {
        platform::Object* found = runtime_->FindObject(path);
        if (found == nullptr) {
            throw std::runtime_error("no object at " + std::string(path));
        }
        return *found;
    }
    platform::InputSystem& input() { return driver_->input(); }
    int frames = 0;
    int repaintedFrames = 0;
    int fullRedrawEvery = 0;  // frames; 0: only when the frame needs it
    int redrawnFromBackdrop = 0;

  private:
    std::unique_ptr<platform::Preferences> prefs_;
    std::unique_ptr<platform::Runtime> runtime_;
    std::unique_ptr<platform::Driver> driver_;
};

void PlayMemory(CheckedPlay& play) {
    play.Frames(30);  // the title screen's entrance comes to rest; then nothing moves there
    play.Find("Memory/Screens/MainScreen/Easy").GetComponent<platform::Button>()->Press();
    play.Seconds(2.5);  // the level indicator comes and goes
    platform::Object& container = play.Find("Memory/Screens/LevelScreen/Container");
    platform::Object* board = container.child(container.childCount() - 1)->child(0);
    std::map<std::string, std::vector<CardController*>> faces;
    for (size_t r = 0; r < board->childCount(); ++r) {
        for (size_t c = 0; c < board->child(r)->childCount(); ++c) {
            if (auto* card = board->child(r)->child(c)->GetComponent<CardController>()) {
                faces[card->GetCharacter()->name()].push_back(card);
            }
        }
    }
    ASSERT_GE(faces.size(), 2u);
    // Two cards that differ turn back; then every pair is found, which ends the level.
    auto first = faces.begin();
    auto second = std::next(first);
    first->second[0]->CardBody->GetComponent<CardButton>()->Press();
    play.Frames(2);
    second->second[0]->CardBody->GetComponent<CardButton>()->Press();
    play.Seconds(1.2);
    for (auto& [face, pair] : faces) {
        for (CardController* card : pair) {
            card->CardBody->GetComponent<CardButton>()->Press();
            play.Frames(2);
        }
        play.Seconds(0.6);
    }
    play.Seconds(2);
}

void PlayMerge(CheckedPlay& play) {
    play.Frames(3);
    play.Find("Merge").GetComponent<MainControllerTovik>()->StartGame();
    play.Seconds(0.5);
    const platform::Key keys[] = {platform::Key::W, platform::Key::D, platform::Key::S,
                                  platform::Key::A};
    for (int i = 0; i < 8; ++i) {
        play.input().InjectKey(keys[i % 4]);
        play.Seconds(0.3);
    }
    // A swipe, and the title screen again.
    play.input().InjectTouchBegan(1, {135, 200});
    play.Frames(1);
    play.input().InjectTouchMoved(1, {135, 120});
    play.Frames(1);
    play.input().InjectTouchEnded(1, {135, 100});
    play.Seconds(0.5);
}

TEST(Repaint, TheMemoryGamePlayedFrameByFrameLooksAsWhenDrawnWhole) {
    CheckedPlay play("memory");
    PlayMemory(play);
    EXPECT_LT(play.repaintedFrames, play.frames) << "some frames change nothing";
}

TEST(Repaint, TheMergeGamePlayedFrameByFrameLooksAsWhenDrawnWhole) {
    GameControllerTovik::ResetMoveState();
    CheckedPlay play("merge");
    PlayMerge(play);
    EXPECT_LT(play.repaintedFrames, play.frames) << "some frames change nothing";
    GameControllerTovik::ResetMoveState();
}

// Every few frames drawn whole as after an exposed window: copied from the kept picture of what
// stayed as it was, with the rest drawn over it.
TEST(Repaint, BothGamesRedrawnWholeNowAndThenLookAsWhenDrawnFromNothing) {
    {
        CheckedPlay play("memory");
        play.fullRedrawEvery = 5;
        PlayMemory(play);
        EXPECT_GT(play.redrawnFromBackdrop, play.frames / 10);
    }
    GameControllerTovik::ResetMoveState();
    CheckedPlay play("merge");
    play.fullRedrawEvery = 5;
    PlayMerge(play);
    EXPECT_GT(play.redrawnFromBackdrop, play.frames / 10);
    GameControllerTovik::ResetMoveState();
}

}  // namespace
