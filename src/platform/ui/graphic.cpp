/*
 * Runs the cross-fades of a graphic's tint. CrossFadeColor sets the tint at once or starts the
 * Fade sequence and keeps its id in fade_, so that a later call can stop it. Fade writes the tint
 * once a frame and resets the id when it is done.
 */
#include "platform/ui/graphic.h"

#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void Graphic::Describe(ClassBuilder<Graphic>& c) {
    c.Field("Color", &Graphic::Color);
    c.Field("RaycastTarget", &Graphic::RaycastTarget);
}

RectTransform* Graphic::rectTransform() const {
    // Components are never removed from an object, so the first look is good for its lifetime.
    if (rect_ == nullptr) {
        rect_ = object().GetComponent<RectTransform>();
    }
    return rect_;
}

void Graphic::Draw(DrawContext&) {}

void Graphic::CrossFadeColor(::platform::Color target, float duration, bool ignoreTimeScale,
                             bool useAlpha) {
    if (!useAlpha) {
        target.a = tint_.a;
    }
    // A stopped fade leaves tint_ where it had got to, and the next one starts from there without
    // a jump.
    if (fade_ != 0) {
        StopSequence(fade_);
        fade_ = 0;
    }
    // Fade divides by the duration, so zero must not get past this point.
    if (duration <= 0 || !isActiveAndEnabled()) {
        tint_ = target;
        MarkChanged();
        return;
    }
    fade_ = StartSequence(Fade(tint_, target, duration, ignoreTimeScale), "CrossFade");
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    ::platform::Color target = tint_;
    // One fade runs at a time, so this ends a colour fade midway and keeps the colour reached.
    target.a = alpha;
    CrossFadeColor(target, duration, ignoreTimeScale, true);
}

Sequence Graphic::Fade(::platform::Color from, ::platform::Color to, float duration,
                       bool ignoreTimeScale) {
    const Time& time = runtime().time();
    const double start = ignoreTimeScale ? time.unscaledTime : time.time;
    for (;;) {
        co_await NextFrame{};
        const double now = ignoreTimeScale ? time.unscaledTime : time.time;
        const float t = static_cast<float>((now - start) / duration);
        if (t >= 1) {
            // The last step assigns the target itself: at 0.1 s a frame, a 0.25 s fade passes t =
            // 0.4 and 0.8, then ends at 1.2.
            tint_ = to;
            fade_ = 0;
            MarkChanged();
            co_return;
        }
        tint_ = ::platform::Color::Lerp(from, to, t);
        MarkChanged();
    }
}

}  // namespace platform
