/*
 * Moves only the top edge of the component's own rectangle: an OffsetMax.y of 0 becomes -50 after
 * an offset of 50, and -100 after a second such call.
 */
#include "frame/banner_padder.h"

#include "platform/core/log.h"
#include "platform/ui/rect_transform.h"

void BannerPadder::Describe(platform::ClassBuilder<BannerPadder>& c) {
    c.Operation("AdjustPadding", &BannerPadder::AdjustPadding);
}

void BannerPadder::AdjustPadding(float offset) {
    auto* rect = object().GetComponent<platform::RectTransform>();
    if (rect == nullptr) {
        platform::log::Error("BannerPadder on " + object().Path() + " has no rectangle to pad");
        return;
    }
    rect->SetOffsets(rect->OffsetMin, {rect->OffsetMax.x, rect->OffsetMax.y - offset});
}
