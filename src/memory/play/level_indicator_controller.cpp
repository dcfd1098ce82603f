/*
 * Fills in a level banner and removes it after a fixed time. The level flow creates the copy and
 * sends it the label and the number, Start launches the timed removal, and OnDestroy clears the
 * flow's reference to it.
 */
#include "memory/play/level_indicator_controller.h"

#include "memory/play/level_controller.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/ui/text.h"

namespace {
constexpr float kShownSeconds = 2.0f;
}

void LevelIndicatorController::Describe(platform::ClassBuilder<LevelIndicatorController>& c) {
    c.Operation("SetLevelLabel", &LevelIndicatorController::SetLevelLabel);
    c.Operation("SetLevel", &LevelIndicatorController::SetLevel);
}

void LevelIndicatorController::SetLevelLabel(std::string label) {
    ShowOnChild(1, std::move(label));
}

void LevelIndicatorController::SetLevel(int level) {
    ShowOnChild(2, std::to_string(level));
}

void LevelIndicatorController::Start() {
    StartSequence(RemoveLater());
}

void LevelIndicatorController::OnDestroy() {
    platform::Object* screen = object().parent();
    auto* flow = screen != nullptr ? screen->GetComponent<LevelController>() : nullptr;
    // The comparison matters when a new banner has replaced this one: levelIndicator then points
    // to the newer copy and must be kept.
    if (flow != nullptr && flow->levelIndicator == &object()) {
        flow->levelIndicator = nullptr;
    }
}

platform::Sequence LevelIndicatorController::RemoveLater() {
    co_await platform::WaitSeconds{kShownSeconds};
    runtime().Destroy(&object());
}

// A banner without the child or without a text component is left as it is, with no error.
void LevelIndicatorController::ShowOnChild(size_t index, std::string text) {
    platform::Object* holder = object().child(index);
    if (holder == nullptr) {
        return;
    }
    if (auto* shown = holder->GetComponentInChildren<platform::Text>(true)) {
        shown->SetText(std::move(text));
    }
}
