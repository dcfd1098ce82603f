#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include <SDL.h>

#include "platform/core/math.h"
#include "platform/core/runtime.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger (or the mouse) in this frame. Positions are output pixels from the lower-left
// corner, y growing upward.
struct Touch {
    int id = 0;  // the mouse is 0; fingers count from 1
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    Vec2 delta;  // moved since the previous frame
};

// The keys games ask about. Escape is also the phone's back key; Enter presses a dialog's default
// button.
enum class Key { W, A, S, D, Escape, Enter };

// Input for the frame: the touches and the keys that went down. Window events and injected
// events (tests, the automation console) go into one queue and become this frame's state at the
// start of the frame, in arrival order. A touch changes phase at most once per frame, so a tap
// that begins and ends between two frames is still seen as Began in one frame and Ended in the
// next; the rest of its events wait for the next frame.
class InputSystem : public FrameSystem {
  public:
    explicit InputSystem(Runtime& runtime);
    ~InputSystem() override;
    static InputSystem* Of(Runtime& runtime);

    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    bool GetKeyDown(Key key) const { return (keysDown_ & KeyBit(key)) != 0; }
    // Off: only the first touch counts; fingers added while it is down are ignored.
    bool multiTouchEnabled() const { return multiTouch_; }
    void SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }
    // Where the mouse rests with no button held (for highlighting), when there is a mouse.
    std::optional<Vec2> hoverPosition() const { return hover_; }
    // The mouse wheel in this frame: where the pointer was and by how many notches it turned,
    // positive towards the user (down a list), the frame's turns added up.
    struct Wheel {
        Vec2 position;
        float notches = 0;
    };
    std::optional<Wheel> wheel() const { return wheel_; }

    // --- Injection: the same path a player's events take ----------------------------------------
    void InjectTouch(int id, TouchPhase phase, Vec2 pixel);
    void InjectTouchBegan(int id, Vec2 pixel) { InjectTouch(id, TouchPhase::Began, pixel); }
    void InjectTouchMoved(int id, Vec2 pixel) { InjectTouch(id, TouchPhase::Moved, pixel); }
    void InjectTouchEnded(int id, Vec2 pixel) { InjectTouch(id, TouchPhase::Ended, pixel); }
    void InjectKey(Key key);
    void InjectWheel(Vec2 pixel, float notches);

    // A window event. Mouse coordinates come in window points; pixelsPerPoint converts them
    // (a high-density screen has more pixels than points). outputHeight flips y.
    void HandleEvent(const SDL_Event& event, Vec2 pixelsPerPoint, Vec2 outputSize);

    void BeginFrame(Runtime& runtime) override;
    void SceneUnloading(Runtime& runtime) override;
    // A finger down, a key pressed, or events waiting for the next frame.
    bool WantsNextFrame(const Runtime&) const override {
        return !queue_.empty() || !touches_.empty() || keysDown_ != 0;
    }

  private:
    struct Pending {
        bool isKey = false;
        bool isWheel = false;
        float notches = 0;
        Key key = Key::W;
        int id = 0;
        TouchPhase phase = TouchPhase::Began;
        Vec2 position;
    };

    Runtime& runtime_;
    std::vector<Pending> queue_;
    std::vector<Pending> later_;  // what waits for the frame after, gathered in BeginFrame
    std::vector<Touch> touches_;
    static uint32_t KeyBit(Key key) { return uint32_t{1} << static_cast<unsigned>(key); }
    uint32_t keysDown_ = 0;                               // a bit per key that went down this frame
    std::map<std::pair<int64_t, int64_t>, int> fingers_;  // SDL touch and finger ids to ours
    std::optional<Vec2> hover_;
    std::optional<Wheel> wheel_;
    bool multiTouch_ = true;
};

}  // namespace platform
