// The guide's pages switched by their tab buttons: the tabs are tapped through the interface, so
// the pressed control the guide marks is the one the player's tap selected.

#include "memory/shell/guide_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/loop/driver.h"
#include "platform/render/picture.h"
#include "platform/render/surface.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toolkit_fixture.h"
#include "platform/ui/ui_system.h"
#include "registry/register_all.h"

namespace {

class Guide : public ::testing::Test {
  protected:
    // Registers the two pictures before the scene that refers to them by name, then assembles the
    // scene text with one tab per mode and loads it from the temporary folder.
    void SetUp() override {
        for (const char* picture : {"tab-on", "tab-off"}) {
            runtime.assets().Add(
                std::make_unique<platform::Picture>(picture, platform::NewSurface(2, 2)));
        }
        std::string tabs;
        // The tabs are 200 wide and start at -400, -100 and 200. The gaps of 100 between them keep
        // a tap on one tab's centre clear of its neighbours.
        float x = -400;
        for (const char* mode : {"Easy", "Normal", "Hard"}) {
            const std::string m = mode;
            // Only Easy starts with the active picture, in line with the ActiveScreen and
            // ActiveButton set in the scene below. Each button passes its own page to OpenScreen
            // as the argument.
            tabs += std::string(tabs.empty() ? "" : ", ") + R"({ "name": ")" + m +
                    R"(", "components": [ { "type": "RectTransform", "OffsetMin": [)" +
                    std::to_string(x) + R"(, 800], "OffsetMax": [)" + std::to_string(x + 200) +
                    R"(, 900] }, { "type": "Image", "Picture": ")" +
                    (m == "Easy" ? "tab-on" : "tab-off") + R"(" },
                    { "type": "Button", "OnClick": [ { "target": "Guide", "operation": "OpenScreen",
                        "argument": { "object": "Guide/Pages/)" +
                    m + R"(" } } ] } ] })";
            x += 300;
        }
        assets.Write("scenes/guide.json", R"({ "objects": [ { "name": "Guide", "components": [
            { "type": "RectTransform" }, { "type": "Canvas" },
            { "type": "GuideController", "EasyMode": "Guide/Pages/Easy",
              "NormalMode": "Guide/Pages/Normal", "HardMode": "Guide/Pages/Hard",
              "Sprites": { "ActiveSprite": "tab-on", "InactiveSprite": "tab-off" },
              "ActiveScreen": "Guide/Pages/Easy", "ActiveButton": "Guide/Tabs/Easy" } ],
          "children": [
            { "name": "Pages", "children": [ { "name": "Easy" },
              { "name": "Normal", "active": false }, { "name": "Hard", "active": false } ] },
            { "name": "Tabs", "children": [ )" +
                                              tabs + R"( ] } ] } ] })");
        std::string error;
        ASSERT_TRUE(runtime.LoadSceneNow("guide", &error)) << error;
        Frames(1);
    }

    // Steps of a fixed sixtieth of a second, so the outcome does not depend on the speed of the
    // machine.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            driver.RunFrame(1.0f / 60.0f);
        }
    }
    // Corners 0 and 2 lie diagonally opposite, so their average is the centre of the tab. The
    // touch begins and ends on that same pixel with the same finger, which makes it a tap, and the
    // frames after it let the interface deliver it.
    void Tap(const std::string& tab) {
        platform::Vec2 c[4];
        Find("Guide/Tabs/" + tab).GetComponent<platform::RectTransform>()->WorldCorners(c);
        const platform::Vec2 pixel{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
        driver.input().InjectTouchBegan(0, pixel);
        driver.input().InjectTouchEnded(0, pixel);
        Frames(2);
    }
    // Dereferences the result at once, so the path must exist in the scene.
    platform::Object& Find(const std::string& path) { return *runtime.FindObject(path); }
    GuideController& guide() { return *Find("Guide").GetComponent<GuideController>(); }
    platform::Object* Page(const char* mode) { return &Find(std::string("Guide/Pages/") + mode); }
    bool Open(const char* mode) { return Page(mode)->activeSelf(); }
    std::string Tab(const char* mode) {
        return Find(std::string("Guide/Tabs/") + mode)
            .GetComponent<platform::Image>()
            ->PictureName();
    }

    // The order of these three members matters: the runtime takes the folder's path and the driver
    // takes the runtime, and they are destroyed in reverse.
    testsupport::TempFolder assets;
    platform::Runtime runtime{AllComponents(), platform::testing::Toolkit::Options(assets.path())};
    platform::Driver driver{
        runtime, platform::DriverOptions{platform::ScreenOptions{true, 1080, 1920}, false}};
};

TEST_F(Guide, ATabOpensItsPageClosesTheOpenOneAndTakesTheActivePicture) {
    Tap("Normal");
    EXPECT_FALSE(Open("Easy"));
    EXPECT_TRUE(Open("Normal"));
    EXPECT_EQ(guide().ActiveScreen, Page("Normal"));
    EXPECT_EQ(guide().ActiveButton, &Find("Guide/Tabs/Normal"));
    EXPECT_EQ(Tab("Normal"), "tab-on");
    EXPECT_EQ(Tab("Easy"), "tab-off");
    // A second switch proves that the record moved along: the page to close is now Normal, no
    // longer the one named in the scene.
    Tap("Hard");
    EXPECT_TRUE(Open("Hard"));
    EXPECT_FALSE(Open("Normal"));
    EXPECT_EQ(Tab("Hard"), "tab-on");
    EXPECT_EQ(Tab("Normal"), "tab-off");
}

// Tapping the tab of the open page must not toggle it shut, and its button must not lose the
// active picture to itself.
TEST_F(Guide, OpeningTheOpenPageChangesNothing) {
    Tap("Normal");
    Tap("Normal");
    EXPECT_TRUE(Open("Normal"));
    EXPECT_EQ(Tab("Normal"), "tab-on");
    EXPECT_EQ(guide().ActiveButton, &Find("Guide/Tabs/Normal"));
}

TEST_F(Guide, TogglingTheOpenPageClosesItAndThenNothingOpensAgain) {
    // Called directly, since the tabs are bound to OpenScreen and no tap reaches ToggleScreen.
    // Easy is the open page here, so toggling closes it and clears both records.
    guide().ToggleScreen(Page("Easy"));
    EXPECT_FALSE(Open("Easy"));
    EXPECT_EQ(Tab("Easy"), "tab-off");
    EXPECT_EQ(guide().ActiveScreen, nullptr);
    EXPECT_EQ(guide().ActiveButton, nullptr);
    // With no page on record the guide stays closed until the scene loads again.
    Tap("Normal");
    guide().ToggleScreen(Page("Hard"));
    for (const char* mode : {"Easy", "Normal", "Hard"}) {
        SCOPED_TRACE(mode);
        EXPECT_FALSE(Open(mode));
        EXPECT_EQ(Tab(mode), "tab-off");
    }
}

TEST_F(Guide, OpeningWithoutAPressedControlLeavesNoButtonMarked) {
    // OpenScreen takes the button to mark from the interface's selection. With that cleared, the
    // page still opens and the old tab still loses its picture, but no tab takes over.
    platform::UiSystem::Of(runtime)->SetSelected(nullptr);
    guide().OpenScreen(Page("Hard"));
    EXPECT_TRUE(Open("Hard"));
    EXPECT_EQ(guide().ActiveButton, nullptr);
    EXPECT_EQ(Tab("Easy"), "tab-off");
    guide().CloseAllScreens();
    EXPECT_FALSE(Open("Hard"));
    // Every page is closed at this point, so a null page must leave them closed and not bring back
    // the first one.
    guide().OpenScreen(nullptr);  // a binding without an argument
    EXPECT_FALSE(Open("Easy"));
}

}  // namespace
