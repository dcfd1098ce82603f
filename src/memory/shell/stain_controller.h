#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/render/picture.h"

// A decor stain on a card board: when it starts, it shows one picture of SpritePool, drawn from
// the board's random generator among all but the last picture (a pool of one shows that one).
// The board is the CardBoardController on the parent of this object's parent; the picture goes
// to the Image on this object's first child's second child's second child.
class StainController : public platform::Component {
    PLATFORM_COMPONENT(StainController);

    std::vector<const platform::Picture*> SpritePool;

    void Start() override;
};
