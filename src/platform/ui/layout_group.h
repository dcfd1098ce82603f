#pragma once

#include <vector>

#include <string>

#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/ui/rect.h"

namespace platform {

class RectTransform;

// Space kept free inside a rectangle's edges, in canvas units.
struct Padding {
    float Left = 0;
    float Right = 0;
    float Top = 0;
    float Bottom = 0;
    static void Describe(RecordBuilder<Padding>& r);
};

// Places the shown children of its object one after another along an axis. With
// ChildControlWidth/Height the group also sizes them: along the axis the children share what is
// left after padding and spacing equally (a row of card slots), across it they fill the inner
// height. A child the group does not size keeps its own size and is aligned by ChildAlignment.
// Children without a RectTransform are left alone.
class LayoutGroup : public Component {
    PLATFORM_COMPONENT(LayoutGroup);

    platform::Padding Padding;
    float Spacing = 0;
    std::string ChildAlignment = "UpperLeft";
    bool ChildControlWidth = false;
    bool ChildControlHeight = false;

    // Sets the children's anchors and offsets inside the group's laid-out rectangle.
    void Arrange(const RectTransform& self);

  protected:
    virtual bool horizontal() const = 0;

  private:
    // Kept between frames, so arranging allocates nothing once they have grown.
    std::vector<RectTransform*> children_;
    std::vector<Vec2> sizes_;
};

}  // namespace platform
