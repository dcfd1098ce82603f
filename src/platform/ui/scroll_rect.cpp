#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/input/input_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/vertical_layout_group.h"

namespace platform {

namespace {

// The release speed is measured over the finger's last tenth of a second.
constexpr double kSpeedWindow = 0.1;
// Coasting slower than this (units a second) has stopped.
constexpr float kRestSpeed = 2;

}  // namespace

void ScrollRect::Describe(ClassBuilder<ScrollRect>& c) {
    c.Base<Selectable>();
    c.Field("Content", &ScrollRect::Content);
    c.Field("Vertical", &ScrollRect::Vertical);
    c.Field("Inertia", &ScrollRect::Inertia);
    c.Field("DecelerationRate", &ScrollRect::DecelerationRate);
    c.Field("FitContent", &ScrollRect::FitContent);
    c.Field("NormalizedPosition", &ScrollRect::NormalizedPosition);
    c.Field("WheelStep", &ScrollRect::WheelStep);
    c.Operation("SetNormalizedPosition", &ScrollRect::SetNormalizedPosition);
    c.Operation("GetNormalizedPosition", &ScrollRect::GetNormalizedPosition);
    c.Operation("ScrollToTop", &ScrollRect::ScrollToTop);
    c.Operation("Scroll", &ScrollRect::Scroll);
}

std::optional<ScrollRect::Span> ScrollRect::Measure() const {
    const RectTransform* view = object().GetComponent<RectTransform>();
    const Object* parent = Content != nullptr ? Content->object().parent() : nullptr;
    const RectTransform* around =
        parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
    if (view == nullptr || around == nullptr || view->rect().h <= 0) {
        return std::nullopt;  // not laid out yet
    }
    float viewTop = view->rect().y + view->rect().h;
    float viewBottom = view->rect().y;
    if (parent != &object()) {
        const Affine toParent = parent->WorldMatrix().Inverse() * object().WorldMatrix();
        viewTop = toParent.Apply({0, viewTop}).y;
        viewBottom = toParent.Apply({0, viewBottom}).y;
    }
    // Content's edges from its fields rather than its laid-out rectangle, so a move made this
    // frame counts before the layout catches up.
    const Rect& p = around->rect();
    const float top = p.y + Content->AnchorMax.y * p.h + Content->OffsetMax.y;
    const float bottom = p.y + Content->AnchorMin.y * p.h + Content->OffsetMin.y;
    return Span{top - viewTop, std::max(0.0f, (top - bottom) - (viewTop - viewBottom))};
}

float ScrollRect::offset() const {
    const auto span = Measure();
    return span ? span->offset : 0;
}

float ScrollRect::range() const {
    const auto span = Measure();
    return span ? span->range : 0;
}

std::optional<Vec2> ScrollRect::CanvasPoint(Vec2 pixel) const {
    const UiSystem* ui = UiSystem::Of(runtime());
    const Object* root = &object();
    while (root->parent() != nullptr) {
        root = root->parent();
    }
    const Canvas* canvas = root->GetComponent<Canvas>();
    if (ui == nullptr || canvas == nullptr) {
        return std::nullopt;
    }
    return ui->PixelToCanvas(pixel, canvas->ScaleFactorFor(ui->viewportSize()));
}

std::optional<float> ScrollRect::PointerHeight(const PointerEvent& event) const {
    const Object* parent = Content != nullptr ? Content->object().parent() : nullptr;
    const auto point = CanvasPoint(event.pixel);
    if (parent == nullptr || !point) {
        return std::nullopt;
    }
    return parent->WorldMatrix().Inverse().Apply(*point).y;
}

bool ScrollRect::FingerWentDown() const {
    const InputSystem* input = InputSystem::Of(runtime());
    const auto* view = object().GetComponent<RectTransform>();
    if (input == nullptr || view == nullptr) {
        return false;
    }
    return std::any_of(input->touches().begin(), input->touches().end(), [&](const Touch& t) {
        if (t.phase != TouchPhase::Began) {
            return false;
        }
        const auto point = CanvasPoint(t.position);
        return point && view->ContainsWorldPoint(*point);
    });
}

bool ScrollRect::FitHeight() {
    if (!FitContent || Content == nullptr) {
        return false;
    }
    const auto* group = Content->object().GetComponent<VerticalLayoutGroup>();
    if (group == nullptr || !group->enabled() || group->ChildControlHeight) {
        return false;
    }
    // The children the group stacks, less those going away at the end of this frame: the
    // frame is drawn without them.
    float height = group->Padding.Top + group->Padding.Bottom;
    int shown = 0;
    const Object& content = Content->object();
    for (size_t i = 0; i < content.childCount(); ++i) {
        const Object* child = content.child(i);
        const auto* rt = child->GetComponent<RectTransform>();
        if (rt == nullptr || !child->activeSelf() || child->destroyed()) {
            continue;
        }
        // The size the group gives a child it does not size.
        height += rt->AnchorMin == rt->AnchorMax ? rt->OffsetMax.y - rt->OffsetMin.y : rt->size().y;
        ++shown;
    }
    if (shown > 1) {
        height += group->Spacing * static_cast<float>(shown - 1);
    }
    const Object* parent = content.parent();
    const auto* around = parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
    const float parentHeight = around != nullptr ? around->rect().h : 0;
    const float bottom = Content->OffsetMax.y +
                         (Content->AnchorMax.y - Content->AnchorMin.y) * parentHeight - height;
    if (bottom == Content->OffsetMin.y) {
        return false;
    }
    Content->SetOffsets({Content->OffsetMin.x, bottom}, Content->OffsetMax);
    return true;
}

bool ScrollRect::MoveTo(float offset, const Span& now) {
    const float by = offset - now.offset;
    if (by == 0) {
        return false;
    }
    Content->SetOffsets(Content->OffsetMin + Vec2{0, by}, Content->OffsetMax + Vec2{0, by});
    return true;
}

void ScrollRect::ShowPosition(float offset, float range) {
    NormalizedPosition = range > 0 ? std::clamp(offset / range, 0.0f, 1.0f) : 0;
    shownNormalized_ = NormalizedPosition;
}

void ScrollRect::Settle() {
    if (Content == nullptr) {
        return;
    }
    bool changed = FitHeight();
    const auto now = Measure();
    if (!now) {
        return;
    }
    float target = now->offset;
    if (NormalizedPosition != shownNormalized_) {
        // Written from outside since the control last showed where it is.
        target = std::clamp(NormalizedPosition, 0.0f, 1.0f) * now->range;
        velocity_ = 0;
    }
    target = std::clamp(target, 0.0f, now->range);
    changed = MoveTo(target, *now) || changed;
    ShowPosition(target, now->range);
    if (changed) {
        // Taps in the next frame land on the rows where they are drawn.
        if (UiSystem* ui = UiSystem::Of(runtime())) {
            ui->RefreshLayout();
        }
    }
}

void ScrollRect::SetNormalizedPosition(float position) {
    velocity_ = 0;
    NormalizedPosition = position;
    // Taken as written from outside even when it equals what was last shown, and kept for the
    // first layout when there is none yet.
    shownNormalized_ = std::numeric_limits<float>::quiet_NaN();
    Settle();
}

void ScrollRect::RefreshState() {
    Selectable::RefreshState();
    Settle();
}

void ScrollRect::Remember(float offset) {
    const double now = runtime().time().unscaledTime;
    samples_.push_back({now, offset});
    // Keep one sample from before the window, for a finger that moved only now and then.
    while (samples_.size() > 2 && samples_[1].time <= now - kSpeedWindow) {
        samples_.erase(samples_.begin());
    }
}

float ScrollRect::ReleaseSpeed() const {
    if (samples_.empty()) {
        return 0;
    }
    const double now = runtime().time().unscaledTime;
    // From the last place the finger was at the window's start (the press, for a quick flick)
    // to now: a finger that stood still before lifting gives little or nothing.
    const Sample* from = &samples_.front();
    for (const Sample& s : samples_) {
        if (s.time <= now - kSpeedWindow) {
            from = &s;
        }
    }
    const double span = now - from->time;
    return span > 0 ? static_cast<float>((samples_.back().offset - from->offset) / span) : 0;
}

void ScrollRect::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    velocity_ = 0;  // a finger on coasting content holds it
    dragging_ = false;
    const auto now = Measure();
    const auto pointer = PointerHeight(event);
    if (!Vertical || !now || !pointer) {
        return;
    }
    dragging_ = true;
    touchId_ = event.touchId;
    grabPointer_ = *pointer;
    grabOffset_ = std::clamp(now->offset, 0.0f, now->range);
    samples_.clear();
    Remember(grabOffset_);
}

void ScrollRect::Scroll(float notches) {
    if (dragging_ || !Vertical || !IsInteractable() || Content == nullptr) {
        return;
    }
    const auto now = Measure();
    if (!now) {
        return;
    }
    velocity_ = 0;
    const float target = std::clamp(now->offset + notches * WheelStep, 0.0f, now->range);
    MoveTo(target, *now);
    ShowPosition(target, now->range);
}

void ScrollRect::OnDrag(const PointerEvent& event) {
    if (!dragging_ || event.touchId != touchId_ || !IsInteractable()) {
        return;
    }
    const auto now = Measure();
    const auto pointer = PointerHeight(event);
    if (!now || !pointer) {
        return;
    }
    // The point of the content that was grabbed stays under the finger, as far as the ends allow.
    const float target = std::clamp(grabOffset_ + (*pointer - grabPointer_), 0.0f, now->range);
    MoveTo(target, *now);
    ShowPosition(target, now->range);
    Remember(target);
}

void ScrollRect::OnPointerUp(const PointerEvent& event) {
    Selectable::OnPointerUp(event);
    if (!dragging_ || event.touchId != touchId_) {
        return;
    }
    dragging_ = false;
    velocity_ = Inertia && IsInteractable() ? ReleaseSpeed() : 0;
    // The content stands where the finger left it in this frame; coasting begins in the next.
    releaseFrame_ = runtime().time().frameCount;
}

void ScrollRect::Update() {
    if (dragging_) {
        // A finger lost without a release (a scene change cancels every touch) ends the drag.
        const InputSystem* input = InputSystem::Of(runtime());
        const bool down =
            input != nullptr && std::any_of(input->touches().begin(), input->touches().end(),
                                            [&](const Touch& t) { return t.id == touchId_; });
        if (!down) {
            dragging_ = false;
        }
        return;
    }
    if (velocity_ == 0 || runtime().time().frameCount == releaseFrame_ || Content == nullptr) {
        return;
    }
    if (FingerWentDown()) {
        velocity_ = 0;
        return;
    }
    const auto now = Measure();
    if (!now || now->range <= 0 || DecelerationRate <= 0) {
        velocity_ = 0;
        return;
    }
    // Speed falls by the same factor each second whatever the frame rate; the distance is the
    // integral of that fall over the frame, so big and small steps end in the same place.
    const float dt = runtime().time().unscaledDeltaTime;
    float travel = velocity_ * dt;
    if (DecelerationRate < 1) {
        const float keep = std::pow(DecelerationRate, dt);
        travel = velocity_ * (keep - 1) / std::log(DecelerationRate);
        velocity_ *= keep;
    }
    float target = now->offset + travel;
    if (target <= 0 || target >= now->range) {
        target = std::clamp(target, 0.0f, now->range);
        velocity_ = 0;
    }
    if (std::abs(velocity_) < kRestSpeed) {
        velocity_ = 0;
    }
    MoveTo(target, *now);
    ShowPosition(target, now->range);
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = 0;
    Selectable::OnDisable();
}

}  // namespace platform
