/*
 * Checks which control receives a tap and what state it shows. Each test builds canvases and boxes
 * in code, runs a frame so they are laid out, then injects touches at the centre of the screen.
 * Buttons add distinct amounts to one shared counter, so the change in its count identifies the
 * receiver. The cases go from a single button to stacked targets, canvas groups and the tint that
 * follows a button's state.
 */
#include <gtest/gtest.h>

#include "platform/core/binding.h"
#include "platform/demo/demo_components.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/toolkit_fixture.h"

namespace platform {
namespace {

using testing::Toolkit;

// Canvases with buttons that count their clicks on one counter, each with its own amount, so a
// total tells which button got a tap.
struct Buttons : Toolkit {
    // The counter has to exist before any button is added, because AddBox binds to its object.
    Buttons() { counter = runtime.CreateObject("Counter")->AddComponent<DemoCounter>(); }

    Object* AddCanvas(const char* name, int order, const char* layer = "UI") {
        Object* o = runtime.CreateObject(name);
        o->AddComponent<RectTransform>();
        auto* c = o->AddComponent<Canvas>();
        c->SortingOrder = order;
        c->SortingLayer = layer;
        return o;
    }
    // A 200 x 200 box at the canvas centre, optionally a button adding `amount`.
    Object* AddBox(const char* name, Object* parent, int amount) {
        Object* o = runtime.CreateObject(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetOffsets({-100, -100}, {100, 100});
        o->AddComponent<Image>();
        // With amount 0 the box has an image but no button: something that can cover a button and
        // take its tap without counting anything.
        if (amount != 0) {
            auto* b = o->AddComponent<Button>();
            // A click calls Add on the counter's object with this button's amount.
            b->OnClick = {Binding{&counter->object(), "", "Add", amount, false}};
        }
        return o;
    }
    // Taps the middle of the 1080 x 1920 screen, where AddBox puts its boxes, and returns the
    // change rather than the total, so earlier taps do not matter.
    int TapCentre() {
        const int before = counter->Count;
        Tap({540, 960});
        return counter->Count - before;
    }
    DemoCounter* counter;
};

TEST(InputDispatchTest, TapOnAButtonFiresItsBindingOnce) {
    Buttons ui;
    ui.AddBox("Play", ui.AddCanvas("Canvas", 0), 1);
    ui.Frames(1);
    EXPECT_EQ(ui.TapCentre(), 1);
    // Outside the button nothing happens.
    ui.Tap({100, 100});
    // Still 1 from the first tap: (100, 100) lies outside the box, which spans 440 to 640 across
    // and 860 to 1060 up.
    EXPECT_EQ(ui.counter->Count, 1);
}

TEST(InputDispatchTest, PressThenReleaseOutsideIsNoClick) {
    Buttons ui;
    Object* play = ui.AddBox("Play", ui.AddCanvas("Canvas", 0), 1);
    ui.Frames(1);
    ui.driver.input().InjectTouchBegan(0, {540, 960});
    // The press needs a frame of its own, so that the Pressed state can be seen before the finger
    // leaves.
    ui.Frames(1);
    EXPECT_EQ(play->GetComponent<Button>()->currentState(), SelectionState::Pressed);
    // (900, 1500) is well outside the box. A click needs the release on the button as well as the
    // press, so the count must stay 0 and the button must leave Pressed.
    ui.driver.input().InjectTouchMoved(0, {900, 1500});
    ui.driver.input().InjectTouchEnded(0, {900, 1500});
    ui.Frames(2);
    EXPECT_EQ(ui.counter->Count, 0);
    EXPECT_NE(play->GetComponent<Button>()->currentState(), SelectionState::Pressed);
}

TEST(InputDispatchTest, TopmostTargetWinsBySortingThenHierarchy) {
    {
        SCOPED_TRACE("a later sibling draws on top");
        Buttons ui;
        Object* canvas = ui.AddCanvas("Canvas", 0);
        ui.AddBox("Under", canvas, 1);
        ui.AddBox("Over", canvas, 10);
        ui.Frames(1);
        // Exactly 10 also rules out that both buttons got the tap, which would give 11.
        EXPECT_EQ(ui.TapCentre(), 10);
    }
    {
        SCOPED_TRACE("a higher sorting order beats hierarchy order");
        Buttons ui;
        // The front canvas is created first on purpose: by hierarchy order alone the back one
        // would win, so only the sorting order can explain the result.
        ui.AddBox("Front", ui.AddCanvas("Front", 5), 10);
        ui.AddBox("Back", ui.AddCanvas("Back", 0), 1);
        ui.Frames(1);
        EXPECT_EQ(ui.TapCentre(), 10);
    }
    {
        SCOPED_TRACE("a later sorting layer beats a higher order");
        Buttons ui;
        // Here both creation order and the sorting order, 0 against 100, favour the other canvas;
        // the layer must outweigh them.
        ui.AddBox("Ui", ui.AddCanvas("Ui", 0, "UI"), 10);
        ui.AddBox("Default", ui.AddCanvas("Default", 100, "Default"), 1);
        ui.Frames(1);
        EXPECT_EQ(ui.TapCentre(), 10);
    }
    {
        SCOPED_TRACE("a panel over a button keeps the tap");
        Buttons ui;
        Object* canvas = ui.AddCanvas("Canvas", 0);
        ui.AddBox("Button", canvas, 1);
        // The panel has no button, yet its image is the topmost target, so the tap ends there and
        // does not fall through.
        ui.AddBox("Panel", canvas, 0);
        ui.Frames(1);
        EXPECT_EQ(ui.TapCentre(), 0);
    }
}

TEST(InputDispatchTest, CanvasGroupsAndTheInteractableSwitchDecideWhoGetsTheTap) {
    // Each row changes one switch from the first row, where the tap gets through, so a 0 has a
    // single cause.
    struct Case {
        const char* what;
        bool overlayBlocks;
        bool buttonInteractable;
        bool groupInteractable;
        int expected;
    } const cases[] = {
        {"an overlay that lets taps through", false, true, true, 1},
        {"an overlay that blocks taps", true, true, true, 0},
        {"a button switched off", false, false, true, 0},
        {"a group that is not interactable", false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Buttons ui;
        Object* canvas = ui.AddCanvas("Canvas", 0);
        Object* group = ui.runtime.CreateObject("Group", canvas);
        // The group is stretched over the whole canvas, so the button inside it still lands on the
        // centre.
        group->AddComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
        group->GetComponent<RectTransform>()->SetOffsets({0, 0}, {0, 0});
        group->AddComponent<CanvasGroup>()->Interactable = c.groupInteractable;
        Object* button = ui.AddBox("Button", group, 1);
        button->GetComponent<Button>()->Interactable = c.buttonInteractable;
        // Added after the group, so it lies over the button and would take the tap unless its own
        // canvas group lets taps pass.
        Object* overlay = ui.AddBox("Overlay", canvas, 0);
        overlay->AddComponent<CanvasGroup>()->BlocksRaycasts = c.overlayBlocks;
        ui.Frames(1);
        EXPECT_EQ(ui.TapCentre(), c.expected);
        // A button can be disabled by itself or by a group above it, and the state must show both.
        // An overlay that takes the tap leaves the button's state alone, so it is not checked
        // here.
        if (!c.buttonInteractable || !c.groupInteractable) {
            EXPECT_EQ(button->GetComponent<Button>()->currentState(), SelectionState::Disabled);
        }
    }
}

TEST(InputDispatchTest, ColourTintFollowsTheStateOnTheTargetGraphic) {
    Buttons ui;
    Object* play = ui.AddBox("Play", ui.AddCanvas("Canvas", 0), 1);
    auto* button = play->GetComponent<Button>();
    button->TargetGraphic = play->GetComponent<Image>();
    button->Colors.PressedColor = {0.5f, 0.5f, 0.5f, 1};
    // Without a fade the tint reaches its target in one frame; otherwise the checks below would
    // see a colour on the way.
    button->Colors.FadeDuration = 0;
    ui.Frames(1);
    ui.driver.input().InjectTouchBegan(0, {540, 960});
    ui.Frames(1);
    EXPECT_EQ(play->GetComponent<Image>()->tint(), (Color{0.5f, 0.5f, 0.5f, 1}));
    // The touch is still down, so this also shows that Disabled wins over Pressed.
    button->SetInteractable(false);
    ui.Frames(1);
    EXPECT_EQ(play->GetComponent<Image>()->tint(), button->Colors.DisabledColor);
}

}  // namespace
}  // namespace platform
