// A notice (an achievement, or a word from the services) shows over whatever screen is open: it
// must leave the play's HUD, every screen's title, the level indicator and the end screen's
// result rows readable, on a tall phone and on a tablet, and it never shows in a screenshot
// taken for sharing.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "platform/loop/driver.h"
#include "platform/render/picture.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/renderer.h"
#include "platform/ui/screen_capture.h"
#include "registry/register_all.h"
#include "support/shipped_scene.h"

namespace {

struct Shape {
    const char* scene;
    const char* shell;
    const char* shellComponent;
    int width, height;
    friend void PrintTo(const Shape& s, std::ostream* out) {
        *out << s.scene << " at " << s.width << "x" << s.height;
    }
};

class AchievementNoticePlace : public testsupport::ShippedSceneTest<Shape> {
  protected:
    AchievementNoticePlace() : ShippedSceneTest(GetParam().width, GetParam().height) {
        Load(GetParam().scene);
    }
    // What the notice must leave readable, among the shown objects below `under`.
    static void Protected(platform::Object& under, std::vector<platform::Object*>& out) {
        if (!under.activeInHierarchy()) {
            return;
        }
        const std::string& name = under.name();
        if (name == "Hud") {  // its pieces: a game's HUD may span the screen as a container
            for (size_t i = 0; i < under.childCount(); ++i) {
                if (under.child(i)->activeInHierarchy()) {
                    out.push_back(under.child(i));
                }
            }
            return;
        }
        if (name == "Title" || name == "Rows" || name == "LevelIndicator" ||
            (name.size() == 5 && name.starts_with("Stat"))) {
            out.push_back(&under);
            return;
        }
        for (size_t i = 0; i < under.childCount(); ++i) {
            Protected(*under.child(i), out);
        }
    }
};

TEST_P(AchievementNoticePlace, LeavesTitlesHudIndicatorAndResultRowsFree) {
    const std::string shell = GetParam().shell;
    // Both kinds of notice share the place: an unlocked achievement, and what the services tell
    // (a link nothing opens, where a shared picture was saved).
    const platform::Object* notices[] = {&Find(shell + "/AchievementNotice/Banner"),
                                         &Find(shell + "/PlayerNotice/Panel")};
    platform::Component* shellComponent = Find(shell).FindComponent(GetParam().shellComponent);
    // A game under way first: its HUD and (in the memory game) the level indicator are shown.
    const platform::Value mode = std::string("easy");
    ASSERT_TRUE(platform::CallOperation(*shellComponent, "StartGame", {&mode, 1}).ok());
    Frames(3);
    platform::Object& screens = Find(shell + "/Screens");
    std::vector<std::string> checked;
    for (size_t i = 0; i <= screens.childCount(); ++i) {
        // First the screens as the game left them, then each one shown on its own.
        if (i > 0) {
            for (size_t j = 0; j < screens.childCount(); ++j) {
                screens.child(j)->SetActive(j == i - 1);
            }
            Frames(2);
        }
        std::vector<platform::Object*> readable;
        Protected(screens, readable);
        for (platform::Object* object : readable) {
            checked.push_back(object->Path());
            for (const platform::Object* notice : notices) {
                EXPECT_FALSE(Overlap(*notice, *object))
                    << notice->Path() << " covers " << object->Path() << " at " << GetParam().width
                    << "x" << GetParam().height;
            }
        }
    }
    for (const char* expected : {"/Screens/MainScreen/Title", "/Screens/EndGameScreen/Title"}) {
        EXPECT_NE(std::find(checked.begin(), checked.end(), shell + expected), checked.end())
            << expected << " was looked at";
    }
}

INSTANTIATE_TEST_SUITE_P(BothGames, AchievementNoticePlace,
                         testing::Values(Shape{"memory", "Memory", "MainController", 1080, 2400},
                                         Shape{"memory", "Memory", "MainController", 1536, 2048},
                                         Shape{"merge", "Merge", "MainControllerTovik", 1080, 2400},
                                         Shape{"merge", "Merge", "MainControllerTovik", 1536,
                                               2048}),
                         [](const testing::TestParamInfo<Shape>& row) {
                             // Builds names such as "memory_1080x2400". The scene has to be part
                             // of them because both games use the same two sizes and test names
                             // within a suite must be unique.
                             return std::string(row.param.scene) + "_" +
                                    std::to_string(row.param.width) + "x" +
                                    std::to_string(row.param.height);
                         });

}  // namespace

namespace {

// Reads the raw bytes, whitespace included. A file that cannot be opened gives an empty string,
// and two of those would compare equal, so the test first asserts that both pictures were written.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// The picture that goes to the share sheet is the screen without the notice that happens to be
// showing: the same picture as with the notice gone.
TEST(AchievementNoticeShare, AShownNoticeIsLeftOutOfTheCapture) {
    // Builds its own runtime instead of using the fixture above, which turns drawing off; a
    // capture needs a renderer.
    platform::log::SetEchoToStderr(false);
    platform::RuntimeOptions options;
    options.assetRoot = HALVORN_SOURCE_ASSETS;
    platform::Runtime runtime(AllComponents(), options);
    platform::DriverOptions screen;
    screen.screen.width = 540;
    screen.screen.height = 960;
    platform::Driver driver(runtime, screen);
    // Cleared before the scene loads, so its components start without anything an earlier run
    // saved.
    runtime.prefs().DeleteAll();
    std::string error;
    ASSERT_TRUE(runtime.LoadSceneNow("merge", &error)) << error;
    for (int i = 0; i < 3; ++i) {
        driver.RunFrame(1.0f / 60);
    }
    platform::Component* tracker =
        runtime.FindObject("Merge/AchievementNotice")->FindComponent("AchievementTracker");
    const platform::Value uid = std::string("first_merge");
    ASSERT_TRUE(platform::CallOperation(*tracker, "Unlock", {&uid, 1}).ok());
    // Forty frames are about 0.67 seconds of game time, in which the notice has to become nearly
    // opaque.
    for (int i = 0; i < 40; ++i) {
        driver.RunFrame(1.0f / 60);
    }
    // The process id keeps test processes running at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("halvorn-notice-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    platform::Object* banner = runtime.FindObject("Merge/AchievementNotice/Banner");
    // Has to stop the test: with an invisible notice the two pictures would match without proving
    // anything.
    ASSERT_GT(banner->GetComponent<platform::CanvasGroup>()->Alpha, 0.9f) << "the notice shows";
    ASSERT_TRUE(platform::CaptureScreenToPng(runtime, folder / "with.png", &error)) << error;
    // The same frame drawn again with the notice hidden.
    banner->SetActive(false);
    // No frame is run between the two captures, so game time stands still and the notice is the
    // intended difference. Running one here could move an animation and change the picture.
    platform::Renderer* renderer = runtime.Service<platform::ScreenCaptureService>().renderer;
    ASSERT_NE(renderer, nullptr);
    platform::SurfacePtr without = renderer->DrawAndCapture();
    ASSERT_TRUE(platform::SavePng(without.get(), (folder / "without.png").string(), &error))
        << error;
    // Comparing file bytes also requires both pictures to be encoded alike. EXPECT carries on
    // after a mismatch, so the folder is still removed.
    EXPECT_EQ(Bytes(folder / "with.png"), Bytes(folder / "without.png"));
    std::filesystem::remove_all(folder);
    runtime.prefs().DeleteAll();
}
