/*
 * Gives animations one shared, stateless way to read and change what an object shows. Each call
 * looks up the component on the object it is handed, so nothing is remembered between calls, and a
 * setter whose component is missing does nothing. Alpha and SetAlpha try the CanvasGroup before
 * the Graphic, so a value read from one is written back to the same one.
 */
#include "platform/ui/graphic_look.h"

#include "platform/core/object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace platform {

namespace {

class Look : public AnimatedLook {
  public:
    float Alpha(const Object& o) const override {
        if (const auto* group = o.GetComponent<CanvasGroup>()) {
            return group->Alpha;
        }
        if (const auto* g = o.GetComponent<Graphic>()) {
            return g->Color.a;
        }
        // With neither component the object counts as fully opaque.
        return 1;
    }

    void SetAlpha(Object& o, float alpha) const override {
        if (auto* group = o.GetComponent<CanvasGroup>()) {
            if (group->Alpha != alpha) {
                group->SetAlpha(alpha);
            }
        } else if (auto* g = o.GetComponent<Graphic>()) {
            SetChannel(*g, 3, alpha);
        }
    }

    void SetColorChannel(Object& o, int channel, float value) const override {
        if (auto* g = o.GetComponent<Graphic>()) {
            SetChannel(*g, channel, value);
        }
    }

    void SetPicture(Object& o, const Picture* picture) const override {
        if (auto* image = o.GetComponent<Image>()) {
            image->SetPicture(picture);
        }
    }

    // On false, min and max are left unwritten, so the result has to be tested before they are
    // used.
    bool Offsets(const Object& o, Vec2& min, Vec2& max) const override {
        const auto* rect = o.GetComponent<RectTransform>();
        if (rect == nullptr) {
            return false;
        }
        min = rect->OffsetMin;
        max = rect->OffsetMax;
        return true;
    }

    void SetOffsets(Object& o, Vec2 min, Vec2 max) const override {
        if (auto* rect = o.GetComponent<RectTransform>()) {
            rect->SetOffsets(min, max);
        }
    }

  private:
    // The channel must be 0 to 3, for r, g, b and a; the index is not checked.
    static void SetChannel(Graphic& g, int channel, float value) {
        float* channels[] = {&g.Color.r, &g.Color.g, &g.Color.b, &g.Color.a};
        if (*channels[channel] != value) {
            *channels[channel] = value;
            g.MarkChanged();
        }
    }
};

const Look kLook;

}  // namespace

const AnimatedLook& GraphicLook() {
    return kLook;
}

}  // namespace platform
