/*
 * Drives a slider, dropdowns and a toggle through injected touches and direct calls, then checks
 * both the control and what it is bound to. Most tests load the gallery scene into a fresh
 * runtime, look controls up by path, inject input and run frames before reading results, because
 * input takes effect when a frame runs. One dropdown test writes a small scene of its own, since
 * it needs a list that opens upward.
 */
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
    // A gtest ASSERT cannot be used in a constructor, so a failed load is recorded in `loaded` and
    // each test asserts on that before it touches a control. The two frames run before any test
    // asks where a control is.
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
    // Corner 0 is the lower left and corner 2 the upper right, so these two give the handle area's
    // extent and its middle height.
    Vec2 corners[4];
    area->GetComponent<RectTransform>()->WorldCorners(corners);
    const float y = (corners[0].y + corners[2].y) / 2;
    const float left = corners[0].x, right = corners[2].x;

    // The touch goes down on the slider and stays down until the end is injected further on; the
    // moves between belong to the same drag.
    ui.driver.input().InjectTouchBegan(0, ui.PixelOf(*sliderObject));
    ui.Frames(1);
    // The expected values take the range as 0.2 to 1: halfway gives 0.2 + 0.4 = 0.6, and three
    // quarters along gives 0.2 + 0.6 = 0.8.
    EXPECT_NEAR(slider->Value, 0.2f + 0.8f * 0.5f, 1e-3);  // a press jumps to the pointer
    ui.driver.input().InjectTouchMoved(
        0, {left + (right - left) * 0.75f, y + 80});  // off the bar is fine
    ui.Frames(1);
    EXPECT_NEAR(slider->Value, 0.2f + 0.8f * 0.75f, 1e-3);
    // 300 pixels past the right end must clamp to the maximum instead of running on. Move and
    // release are queued together, so the last position has to count although the touch ends
    // before another frame runs.
    ui.driver.input().InjectTouchMoved(0, {right + 300, y});
    ui.driver.input().InjectTouchEnded(0, {right + 300, y});
    ui.Frames(2);
    EXPECT_FLOAT_EQ(slider->Value, 1.0f);
    // The cards' opacity is what the slider's binding drives, so it must have arrived at the same
    // value.
    EXPECT_FLOAT_EQ(ui.Find("Gallery/Cards")->GetComponent<CanvasGroup>()->Alpha, 1.0f);
    auto* handle = ui.Find("Gallery/Controls/Rows/MusicRow/Slider/HandleArea/Handle")
                       ->GetComponent<RectTransform>();
    // The handle is placed by its anchor, as a fraction of the handle area: 1 is the right end.
    EXPECT_FLOAT_EQ(handle->AnchorMin.x, 1.0f);
}

TEST(SliderTest, WholeNumbersAndRangeClampValues) {
    Gallery ui;
    ASSERT_TRUE(ui.loaded);
    auto* slider = ui.Find("Gallery/Controls/Rows/MusicRow/Slider")->GetComponent<Slider>();
    // The range is written straight to the fields; the rule is applied by the next SetValue, which
    // rounds 3.6 to 4 and raises -5 to the minimum 0.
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
    // Items are asked for once the list is open. The index is that of the option, so item 2 is the
    // one that must set Value to 2.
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
    // The first tap opens the list. The second lands on the toggle's position while the list is
    // open: it must close the list and be used up by that, leaving both Value and the toggle as
    // they were.
    ui.Tap(ui.PixelOf(dropdown->object()));
    ASSERT_TRUE(dropdown->expanded());
    ui.Tap(ui.PixelOf(toggle->object()));  // the blocker takes it
    EXPECT_FALSE(dropdown->expanded());
    EXPECT_EQ(dropdown->Value, 1);
    EXPECT_FALSE(toggle->IsOn);
}

// A list whose pivot is at its bottom opens above its control, and marks the current option.
TEST(DropdownTest, ListOpensUpwardFromItsBottomAndMarksTheCurrentOption) {
    testsupport::TempFolder files;
    // The list's anchors lie on the control's top edge and its pivot is at its own bottom, so
    // extra height grows upward. The template is only 10 units tall (offsets 10 to 20), while its
    // one item is 80 tall.
    files.Write("scenes/up.json", R"({"objects": [{"name": "Canvas", "components": [
        {"type": "RectTransform"}, {"type": "Canvas"}], "children": [
      {"name": "Choice", "components": [
        {"type": "RectTransform", "AnchorMin": [0.5, 0], "AnchorMax": [0.5, 0],
         "OffsetMin": [-200, 100], "OffsetMax": [200, 200]},
        {"type": "Image"},
        {"type": "Dropdown", "Value": 1, "Template": "Canvas/Choice/List",
         "Options": [{"Text": "One"}, {"Text": "Two"}, {"Text": "Three"}]}], "children": [
        {"name": "List", "active": false, "components": [
          {"type": "RectTransform", "AnchorMin": [0, 1], "AnchorMax": [1, 1], "Pivot": [0.5, 0],
           "OffsetMin": [0, 10], "OffsetMax": [0, 20]},
          {"type": "VerticalLayoutGroup", "ChildControlWidth": true, "ChildControlHeight": true}],
         "children": [{"name": "Item", "components": [
            {"type": "RectTransform", "OffsetMin": [0, 0], "OffsetMax": [0, 80]},
            {"type": "Image"}, {"type": "Button"}], "children": [
            {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
            {"name": "Mark", "components": [{"type": "RectTransform"}, {"type": "Text",
              "Content": "*"}]}]}]}]}]}]})");
    Toolkit ui(false, files.path());
    std::string error;
    ASSERT_TRUE(ui.runtime.LoadSceneNow("up", &error)) << error;
    ui.Frames(1);
    auto* dropdown = ui.runtime.FindObject("Canvas/Choice")->GetComponent<Dropdown>();
    // Opened by a call instead of a tap; the frame after it lets the layout group size and place
    // the items before they are measured.
    dropdown->Show();
    ui.Frames(1);
    ASSERT_TRUE(dropdown->expanded());
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(dropdown->ItemObject(i), nullptr);
        // Value is 1, so the mark must be active in the second item and inactive in the other two.
        EXPECT_EQ(dropdown->ItemObject(i)->Find("Mark")->activeSelf(), i == 1) << "item " << i;
    }
    Vec2 list[4], control[4];
    // An item's parent is the opened list, which gives its rectangle without knowing its name.
    dropdown->ItemObject(0)->parent()->GetComponent<RectTransform>()->WorldCorners(list);
    dropdown->object().GetComponent<RectTransform>()->WorldCorners(control);
    EXPECT_NEAR(list[0].y, control[2].y + 10, 0.01f) << "starts just above the control";
    // Three items of 80 make 240, so the height must come from the items and not from the
    // template's own 10.
    EXPECT_NEAR(list[2].y - list[0].y, 3 * 80, 0.01f) << "as tall as its items";
}

TEST(ToggleTest, TapFlipsItAndTheBindingReceivesTheNewState) {
    Gallery ui;
    ASSERT_TRUE(ui.loaded);
    auto* toggle = ui.Find("Gallery/Controls/Rows/SoundRow/Toggle")->GetComponent<Toggle>();
    auto* locked = ui.Find("Gallery/Controls/Rows/Buttons/Locked")->GetComponent<Selectable>();
    // The toggle's binding sets this button's Interactable. It has to start off, or the first tap
    // would prove nothing; the second tap shows that the off state is passed on too.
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
