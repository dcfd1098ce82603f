#pragma once

#include "platform/core/component.h"
#include "platform/core/reflection.h"

// A record box's three lines, brought in one after another when the box first shows.
class StatsBoxController : public platform::Component {
    PLATFORM_COMPONENT(StatsBoxController);

    platform::Object* Level = nullptr;
    platform::Object* Flips = nullptr;
    platform::Object* Time = nullptr;

    void Start() override;

  private:
    platform::Sequence RevealLines();
};
