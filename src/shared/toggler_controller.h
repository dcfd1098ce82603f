#pragma once

#include "platform/core/reflection.h"
#include "platform/render/picture.h"

// An image that shows one picture when on and another when off, flipped by Toggle.
class TogglerController : public platform::Component {
    PLATFORM_COMPONENT(TogglerController);

    const platform::Picture* OnSprite = nullptr;
    const platform::Picture* OffSprite = nullptr;
    bool state = false;

    void Toggle();
    void Start() override;

  private:
    void ShowState();
};
