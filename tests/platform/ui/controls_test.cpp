#include <gtest/gtest.h>

#include "platform/ui/canvas_group.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toolkit_fixture.h"

namespace platform {
namespace {

using testing::Toolkit;

// The gallery scene holds one of every control, wired to visible effects.
struct Gallery : Toolkit {
    Gallery() {
        std::string error;
        loaded = runtime.LoadSceneNow("gallery", &error);
        EXPECT_TRUE(loaded) << error;
        Frames(2);
    }
    Object* Find(const char* path) { return runtime.FindObject(path); }
    bool loaded = false;
};

TEST(SliderTest, DraggingMovesTheValueTheHandleAndTheBinding) {
    Gallery ui;
    ASSERT_TRUE(ui.loaded);
    Object* sliderObject = ui.Find("Gallery/Controls/Rows/MusicRow/Slider");
    auto* slider = sliderObject->GetComponent<Slider>();
    Object* area = ui.Find("Gallery/Controls/Rows/MusicRow/Slider/HandleArea");
    Vec2 corners[4];
    area->GetComponent<RectTransform>()->WorldCorners(corners);
    const float y = (corners[0].y + corners[2].y) / 2;
    const float left = corners[0].x, right = corners[2].x;

    ui.driver.input().InjectTouchBegan(0, ui.PixelOf(*sliderObject));
    ui.Frames(1);
    EXPECT_NEAR(slider->Value, 0.2f + 0.8f * 0.5f, 1e-3);  // a press jumps to the pointer
    ui.driver.input().InjectTouchMoved(
        0, {left + (right - left) * 0.75f, y + 80});  // off the bar is fine
    ui.Frames(1);
    EXPECT_NEAR(slider->Value, 0.2f + 0.8f * 0.75f, 1e-3);
    ui.driver.input().InjectTouchMoved(0, {right + 300, y});
    ui.driver.input().InjectTouchEnded(0, {right + 300, y});
    ui.Frames(2);
    EXPECT_FLOAT_EQ(slider->Value, 1.0f);
    EXPECT_FLOAT_EQ(ui.Find("Gallery/Cards")->GetComponent<CanvasGroup>()->Alpha, 1.0f);
    auto* handle = ui.Find("Gallery/Controls/Rows/MusicRow/Slider/HandleArea/Handle")
                       ->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(handle->AnchorMin.x, 1.0f);
}

TEST(SliderTest, WholeNumbersAndRangeClampValues) {
    Gallery ui;
    ASSERT_TRUE(ui.loaded);
    auto* slider = ui.Find("Gallery/Controls/Rows/MusicRow/Slider")->GetComponent<Slider>();
    slider->MinValue = 0;
    slider->MaxValue = 10;
    slider->WholeNumbers = true;
    slider->SetValue(3.6f);
    EXPECT_FLOAT_EQ(slider->Value, 4);
    slider->SetValue(-5);
    EXPECT_FLOAT_EQ(slider->Value, 0);
}

TEST(DropdownTest, TapOpensTheListAndAPickChangesTheValue) {
    Gallery ui;
    ASSERT_TRUE(ui.loaded);
    Object* object = ui.Find("Gallery/Controls/Rows/LevelRow/Dropdown");
    auto* dropdown = object->GetComponent<Dropdown>();
    ASSERT_EQ(dropdown->Value, 1);
    ui.Tap(ui.PixelOf(*object));
    ASSERT_TRUE(dropdown->expanded());
    Object* item = dropdown->ItemObject(2);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetComponentInChildren<Text>()->Content, "Tricky");
    ui.Tap(ui.PixelOf(*item));
    EXPECT_EQ(dropdown->Value, 2);
    EXPECT_FALSE(dropdown->expanded());
    EXPECT_EQ(
        ui.Find("Gallery/Controls/Rows/LevelRow/Dropdown/Caption")->GetComponent<Text>()->Content,
        "Tricky");
}

TEST(DropdownTest, TapOutsideClosesWithoutAChangeAndTapsNothingBelow) {
    Gallery ui;
    ASSERT_TRUE(ui.loaded);
    auto* dropdown = ui.Find("Gallery/Controls/Rows/LevelRow/Dropdown")->GetComponent<Dropdown>();
    auto* toggle = ui.Find("Gallery/Controls/Rows/SoundRow/Toggle")->GetComponent<Toggle>();
    ui.Tap(ui.PixelOf(dropdown->object()));
    ASSERT_TRUE(dropdown->expanded());
    ui.Tap(ui.PixelOf(toggle->object()));  // the blocker takes it
    EXPECT_FALSE(dropdown->expanded());
    EXPECT_EQ(dropdown->Value, 1);
    EXPECT_FALSE(toggle->IsOn);
}

TEST(ToggleTest, TapFlipsItAndTheBindingReceivesTheNewState) {
    Gallery ui;
    ASSERT_TRUE(ui.loaded);
    auto* toggle = ui.Find("Gallery/Controls/Rows/SoundRow/Toggle")->GetComponent<Toggle>();
    auto* locked = ui.Find("Gallery/Controls/Rows/Buttons/Locked")->GetComponent<Selectable>();
    ASSERT_FALSE(locked->Interactable);
    ui.Tap(ui.PixelOf(toggle->object()));
    EXPECT_TRUE(toggle->IsOn);
    EXPECT_TRUE(locked->Interactable);
    ui.Tap(ui.PixelOf(toggle->object()));
    EXPECT_FALSE(toggle->IsOn);
    EXPECT_FALSE(locked->Interactable);
}

}  // namespace
}  // namespace platform
