#pragma once

#include <string>

#include "platform/anim/motion_run.h"
#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace platform {

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
const char* SelectionStateName(SelectionState state);

// A tap or click as a control receives it.
struct PointerEvent {
    int touchId = 0;
    Vec2 pixel;   // output pixels, y up
    Vec2 canvas;  // the same point on the control's canvas
};

// The colours a control's target graphic fades to in each state.
struct ColorBlock {
    Color NormalColor{1, 1, 1, 1};
    Color HighlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color PressedColor{0.78f, 0.78f, 0.78f, 1};
    Color SelectedColor{0.96f, 0.96f, 0.96f, 1};
    Color DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float ColorMultiplier = 1;
    float FadeDuration = 0.1f;
    static void Describe(RecordBuilder<ColorBlock>& r);
};

// The animator triggers a control sets on its object in each state.
struct AnimationTriggers {
    std::string Normal = "Normal";
    std::string Highlighted = "Highlighted";
    std::string Pressed = "Pressed";
    std::string Selected = "Selected";
    std::string Disabled = "Disabled";
    static void Describe(RecordBuilder<AnimationTriggers>& r);
};

// The base of every control: a switch for taking input, and how its state shows. Transition is
// "ColorTint" (the target graphic cross-fades to the state's colour), "Animation" (the state's
// trigger is set on the object's Animator) or "None". A control whose canvas groups are not
// interactable behaves as if its own switch were off.
//
// The toolkit's input dispatch calls the pointer hooks; controls override what they need.
class Selectable : public Component {
    PLATFORM_COMPONENT(Selectable);

    bool Interactable = true;
    std::string Transition = "ColorTint";
    Graphic* TargetGraphic = nullptr;
    ColorBlock Colors;
    AnimationTriggers Triggers;

    void SetInteractable(bool interactable) { Interactable = interactable; }
    // The own switch and every canvas group above.
    bool IsInteractable() const;
    SelectionState currentState() const { return state_; }
    std::string CurrentStateName() { return SelectionStateName(state_); }

    virtual void OnPointerDown(const PointerEvent& event);
    virtual void OnPointerUp(const PointerEvent& event);
    virtual void OnPointerClick(const PointerEvent& event);
    virtual void OnDrag(const PointerEvent& event);
    void SetPointerInside(bool inside) { inside_ = inside; }
    void SetHovered(bool hovered) { hovered_ = hovered; }
    void SetSelected(bool selected) { selected_ = selected; }

    // Works out the state from what happened and shows a change. The dispatch calls it every
    // frame, so a switch or a canvas group changed by anyone shows at once.
    virtual void RefreshState();

    void OnEnable() override;
    void OnDisable() override;

  protected:
    // Shows a state; instant skips fades (when a control first appears). Derived controls
    // override it to show states their own way (a card, an animated button).
    virtual void DoStateTransition(SelectionState state, bool instant);
    // The object a press squashes (the control's own, a slider's handle).
    virtual Object& PressedObject() { return object(); }
    // Plays a motion on an object for this control (a press, a toggle's mark turning on).
    void PlayControlMotion(Object& target, const Motion* motion);

  private:
    SelectionState Evaluate() const;

    SelectionState state_ = SelectionState::Normal;
    bool shown_ = false;
    bool pressed_ = false;
    bool inside_ = false;
    bool hovered_ = false;
    bool selected_ = false;
    MotionRun motion_;
};

}  // namespace platform
