/*
 * Turns SDL events and injected input into the per-frame state that the rest of the program reads.
 * Events are translated and appended to one queue; nothing in it shows until BeginFrame replays it
 * in arrival order into the touch list, the key bits and the wheel. Hover is the exception:
 * HandleEvent sets it directly. Touch events that must wait go into a second list, which becomes
 * the queue for the next frame. A process-wide map lets Of find the system belonging to a runtime.
 */
#include "platform/input/input_system.h"

#include <algorithm>
#include <unordered_map>

namespace platform {

namespace {

// A function-local static is built on first use, so the map exists before the first constructor
// touches it.
std::unordered_map<const Runtime*, InputSystem*>& Systems() {
    static std::unordered_map<const Runtime*, InputSystem*> systems;
    return systems;
}

}  // namespace

// A second system for the same runtime takes over the map entry, and Of then returns the newer
// one.
InputSystem::InputSystem(Runtime& runtime) : runtime_(runtime) {
    Systems()[&runtime] = this;
}

InputSystem::~InputSystem() {
    // Erases the entry only while it still points here, so destroying a replaced system leaves its
    // successor registered.
    if (auto it = Systems().find(&runtime_); it != Systems().end() && it->second == this) {
        Systems().erase(it);
    }
}

InputSystem* InputSystem::Of(Runtime& runtime) {
    auto it = Systems().find(&runtime);
    return it == Systems().end() ? nullptr : it->second;
}

void InputSystem::InjectTouch(int id, TouchPhase phase, Vec2 pixel) {
    Pending p;
    p.id = id;
    p.phase = phase;
    p.position = pixel;
    queue_.push_back(p);
}

void InputSystem::InjectKey(Key key) {
    Pending p;
    p.isKey = true;
    p.key = key;
    queue_.push_back(p);
}

void InputSystem::InjectWheel(Vec2 pixel, float notches) {
    Pending p;
    p.isWheel = true;
    p.position = pixel;
    p.notches = notches;
    queue_.push_back(p);
}

void InputSystem::HandleEvent(const SDL_Event& event, Vec2 pixelsPerPoint, Vec2 outputSize) {
    auto mouse = [&](int x, int y) {
        // SDL's y grows downward from the top, so it is scaled to pixels and then flipped. With 2
        // pixels per point and a height of 1200, y = 100 becomes 1200 - 200 = 1000.
        return Vec2{static_cast<float>(x) * pixelsPerPoint.x,
                    outputSize.y - static_cast<float>(y) * pixelsPerPoint.y};
    };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touch screens also send mouse events; the finger events already tell those.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                InjectTouch(
                    0, event.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began : TouchPhase::Ended,
                    mouse(event.button.x, event.button.y));
                // A press or release ends hovering; the next motion with the left button up sets
                // it again.
                hover_.reset();
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                const Vec2 at = mouse(event.motion.x, event.motion.y);
                if ((event.motion.state & SDL_BUTTON_LMASK) != 0) {
                    InjectTouch(0, TouchPhase::Moved, at);
                } else {
                    hover_ = at;
                }
            }
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which != SDL_TOUCH_MOUSEID && event.wheel.y != 0) {
                // SDL counts away from the user as positive; a list goes down the other way.
                const float notches = static_cast<float>(
                    event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? event.wheel.y
                                                                    : -event.wheel.y);
                InjectWheel(mouse(event.wheel.mouseX, event.wheel.mouseY), notches);
            }
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
                hover_.reset();
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Both ids form the key, so equal finger ids on two touch devices stay apart.
            const auto key = std::make_pair(static_cast<int64_t>(event.tfinger.touchId),
                                            static_cast<int64_t>(event.tfinger.fingerId));
            if (event.type == SDL_FINGERDOWN) {
                // Takes the lowest free id from 1 upward, leaving 0 to the mouse: with 1 and 3 in
                // use, the new finger gets 2.
                int id = 1;
                while (std::any_of(fingers_.begin(), fingers_.end(),
                                   [&](const auto& f) { return f.second == id; })) {
                    ++id;
                }
                fingers_[key] = id;
            }
            const auto found = fingers_.find(key);
            // A motion or release whose press was never recorded has no id and is dropped.
            if (found == fingers_.end()) {
                break;
            }
            // SDL gives finger positions as fractions of the window, y downward. On an 800 by 1200
            // output, (0.25, 0.25) becomes (200, 900).
            const Vec2 at{event.tfinger.x * outputSize.x, (1 - event.tfinger.y) * outputSize.y};
            const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                                     : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
            InjectTouch(found->second, phase, at);
            // The id is freed only after the release is queued, so a new finger reusing it has its
            // Began behind that Ended.
            if (event.type == SDL_FINGERUP) {
                fingers_.erase(found);
            }
            break;
        }
        case SDL_KEYDOWN:
            if (event.key.repeat == 0) {
                switch (event.key.keysym.sym) {
                    case SDLK_w:
                        InjectKey(Key::W);
                        break;
                    case SDLK_a:
                        InjectKey(Key::A);
                        break;
                    case SDLK_s:
                        InjectKey(Key::S);
                        break;
                    case SDLK_d:
                        InjectKey(Key::D);
                        break;
                    case SDLK_ESCAPE:
                    case SDLK_AC_BACK:
                        InjectKey(Key::Escape);
                        break;
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER:
                        InjectKey(Key::Enter);
                        break;
                    default:
                        break;
                }
            }
            break;
        default:
            break;
    }
}

void InputSystem::BeginFrame(Runtime&) {
    // Ended and cancelled touches stay listed for the frame that reports them and go here, before
    // new events are read. This also lets a Began with the same id add a fresh touch.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta = {};
    }
    keysDown_ = 0;
    wheel_.reset();

    std::vector<Pending>& later = later_;
    // After last frame's swap this list holds events already replayed; without the clear they
    // would run again.
    later.clear();
    std::set<int> changed;   // touches that already changed phase this frame
    std::set<int> deferred;  // touches with an event waiting: the rest of theirs waits too
    for (const Pending& p : queue_) {
        if (p.isKey) {
            keysDown_ |= KeyBit(p.key);
            continue;
        }
        if (p.isWheel) {
            // Turns add up while the position is that of the last one: 1 notch and then 2 give 3
            // at the second place.
            wheel_ = Wheel{p.position, (wheel_ ? wheel_->notches : 0) + p.notches};
            continue;
        }
        if (deferred.contains(p.id)) {
            later.push_back(p);
            continue;
        }
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.id == p.id; });
        Touch* touch = it == touches_.end() ? nullptr : &*it;
        const bool changesPhase = p.phase != TouchPhase::Moved && p.phase != TouchPhase::Stationary;
        // Queued Began, Ended, Began for one id spread over three frames: the first applies now
        // and the others wait, then Ended applies and the last Began waits once more.
        if (changesPhase && changed.contains(p.id)) {
            later.push_back(p);
            deferred.insert(p.id);
            continue;
        }
        switch (p.phase) {
            case TouchPhase::Began:
                if (touch != nullptr) {
                    break;  // already down: a repeated press changes nothing
                }
                if (!multiTouch_ && !touches_.empty()) {
                    break;
                }
                touches_.push_back({p.id, TouchPhase::Began, p.position, {}});
                changed.insert(p.id);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (touch != nullptr && !(touch->position == p.position)) {
                    // Several moves in a frame accumulate: x going 10, 13, 18 gives a delta of 3 +
                    // 5 = 8.
                    touch->delta = touch->delta + (p.position - touch->position);
                    touch->position = p.position;
                    // A touch that began this frame keeps Began even when it also moves, so
                    // readers don't miss the press.
                    if (touch->phase == TouchPhase::Stationary) {
                        touch->phase = TouchPhase::Moved;
                    }
                }
                break;
            case TouchPhase::Ended:
            case TouchPhase::Cancelled:
                if (touch != nullptr) {
                    // The release point may differ from the last move, so that final stretch
                    // counts in the delta too.
                    touch->delta = touch->delta + (p.position - touch->position);
                    touch->position = p.position;
                    touch->phase = p.phase;
                    changed.insert(p.id);
                }
                break;
        }
    }
    // The two lists trade places, each keeping its room: a finger moving every frame allocates
    // nothing.
    std::swap(queue_, later_);
}

// Cancelled touches remain readable until the next BeginFrame removes them. Later moves for those
// ids find no touch and are ignored until another Began arrives.
void InputSystem::SceneUnloading(Runtime&) {
    // Controls of the old scene are gone; fingers still down start over in the new one.
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Cancelled;
    }
}

}  // namespace platform
