// Every screen of both game scenes starts right below the banner, on a tall phone and on a tablet:
// nothing of a screen lies under the advertisement, and no screen is lowered twice.

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "platform/loop/driver.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "registry/register_all.h"

namespace {

struct Shape {
    const char* scene;
    const char* screens;  // the object that holds the scene's screens
    int width, height;
    friend void PrintTo(const Shape& s, std::ostream* out) {
        *out << s.scene << " at " << s.width << "x" << s.height;
    }
};

class ScreensBelowBanner : public testing::TestWithParam<Shape> {};

platform::DriverOptions DrawingFree(const Shape& shape) {
    platform::DriverOptions options;
    options.drawing = false;
    options.screen.width = shape.width;
    options.screen.height = shape.height;
    return options;
}

// The output row (y up) of a rectangle's top or bottom edge, through its root canvas.
float EdgePixel(platform::UiSystem& ui, const platform::Object& object, bool top) {
    const platform::Object* root = &object;
    while (root->parent() != nullptr) {
        root = root->parent();
    }
    platform::Vec2 corners[4];
    object.GetComponent<platform::RectTransform>()->WorldCorners(corners);
    const float scale = root->GetComponent<platform::Canvas>()->ScaleFactorFor(ui.viewportSize());
    return ui.CanvasToPixel(corners[top ? 2 : 0], scale).y;
}

TEST_P(ScreensBelowBanner, EachScreensTopEdgeIsTheBannersBottomEdge) {
    const Shape shape = GetParam();
    platform::log::SetEchoToStderr(false);
    platform::RuntimeOptions options;
    options.assetRoot = HALVORN_SOURCE_ASSETS;
    platform::Runtime runtime(AllComponents(), options);
    platform::Driver driver(runtime, DrawingFree(shape));
    runtime.prefs().DeleteAll();
    std::string error;
    ASSERT_TRUE(runtime.LoadSceneNow(shape.scene, &error)) << error;
    driver.RunFrame(1.0f / 60);
    driver.RunFrame(1.0f / 60);

    platform::Object* banner = runtime.FindObject("Banner Ad/View");
    ASSERT_NE(banner, nullptr);
    banner->SetActive(true);  // laid out whether or not an advertisement came
    driver.RunFrame(1.0f / 60);
    const float bannerBottom = EdgePixel(driver.ui(), *banner, false);
    ASSERT_LT(bannerBottom, static_cast<float>(shape.height) - 1) << "the banner has a height";

    platform::Object* screens = runtime.FindObject(shape.screens);
    ASSERT_NE(screens, nullptr);
    for (size_t i = 0; i < screens->childCount(); ++i) {
        platform::Object& screen = *screens->child(i);
        const bool shown = screen.activeSelf();
        screen.SetActive(true);
        for (int frame = 0; frame < 30; ++frame) {  // the screen's entrance comes to rest
            driver.RunFrame(1.0f / 60);
        }
        EXPECT_NEAR(EdgePixel(driver.ui(), screen, true), bannerBottom, 1.0f)
            << shape.scene << " " << screen.name() << " at " << shape.width << "x" << shape.height;
        screen.SetActive(shown);
    }
    runtime.prefs().DeleteAll();
}

INSTANTIATE_TEST_SUITE_P(BothGames, ScreensBelowBanner,
                         testing::Values(Shape{"memory", "Memory/Screens", 1080, 2400},
                                         Shape{"memory", "Memory/Screens", 1536, 2048},
                                         Shape{"merge", "Merge/Screens", 1080, 2400},
                                         Shape{"merge", "Merge/Screens", 1536, 2048}),
                         [](const testing::TestParamInfo<Shape>& row) {
                             return std::string(row.param.scene) + "_" +
                                    std::to_string(row.param.width) + "x" +
                                    std::to_string(row.param.height);
                         });

}  // namespace
