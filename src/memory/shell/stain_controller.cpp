/*
 * Picks a random picture for a stain once, at its start, by walking the object tree in two
 * directions: up to the board that supplies the random number, and down to the image that shows
 * the result. A missing pool, board or image logs a warning and leaves the stain as it was.
 */
#include "memory/shell/stain_controller.h"

#include <string>

#include "memory/play/card_board_controller.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"

namespace {

// Passes a null parent through as null, so that several levels can be descended in one nested
// expression.
platform::Object* ChildAt(platform::Object* parent, size_t index) {
    return parent != nullptr ? parent->child(index) : nullptr;
}

}  // namespace

void StainController::Describe(platform::ClassBuilder<StainController>& c) {
    c.Field("SpritePool", &StainController::SpritePool);
}

void StainController::Start() {
    const std::string where = "the stain on " + object().Path();
    // Leaving here on an empty pool keeps the size-minus-one bound below from becoming -1.
    if (SpritePool.empty()) {
        platform::log::Warning(where + " has no pictures");
        return;
    }
    platform::Object* holder = object().parent();
    platform::Object* boardObject = holder != nullptr ? holder->parent() : nullptr;
    auto* board =
        boardObject != nullptr ? boardObject->GetComponent<CardBoardController>() : nullptr;
    if (board == nullptr) {
        platform::log::Warning(where + " finds no card board two levels up");
        return;
    }
    platform::Object* shown = ChildAt(ChildAt(ChildAt(&object(), 0), 1), 1);
    auto* image = shown != nullptr ? shown->GetComponent<platform::Image>() : nullptr;
    if (image == nullptr) {
        platform::log::Warning(where +
                               " has no image at its first child's second child's second "
                               "child");
        return;
    }
    // The upper bound is exclusive: the pool's last picture is never drawn, unless it is the only
    // one (a range of nothing yields its start).
    const int index = board->GetRandom(0, static_cast<int>(SpritePool.size()) - 1);
    image->SetPicture(SpritePool[static_cast<size_t>(index)]);
}
