#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/reflection.h"

// The short banner that announces a level's number. Its second child holds the label text, its
// third the number; it removes itself two seconds after it first shows.
class LevelIndicatorController : public platform::Component {
    PLATFORM_COMPONENT(LevelIndicatorController);

    void SetLevelLabel(std::string label);
    void SetLevel(int level);

    void Start() override;
    // The level flow keeps the copy to replace it at the next level; a copy that removed itself
    // must not be destroyed a second time through that reference.
    void OnDestroy() override;

  private:
    platform::Sequence RemoveLater();
    void ShowOnChild(size_t index, std::string text);
};
