#pragma once

#include <memory>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"

namespace platform {
class AsyncSceneLoad;
class Text;
}  // namespace platform

// The one loading screen. It survives scene changes, shows a background load's progress, holds
// the new scene back until it has been up for at least a second, and hides when the load is done.
// A loading screen that arrives with a later scene removes itself.
class LoadingScreen : public platform::Component {
    PLATFORM_COMPONENT(LoadingScreen);

    static LoadingScreen* Instance;
    static constexpr float MIN_TIME_TO_SHOW = 1.0f;

    std::shared_ptr<platform::AsyncSceneLoad> currentLoadingOperation;
    bool isLoading = false;
    platform::Object* barFillRectTransform = nullptr;
    platform::Vec3 barFillLocalScale;
    platform::Text* percentLoadedText = nullptr;
    float timeElapsed = 0;
    bool hideProgressBar = false;
    bool hidePercentageText = false;

    void Show(std::shared_ptr<platform::AsyncSceneLoad> loadingOperation);
    void Hide();

    ~LoadingScreen() override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void SetProgress(float progress);
};
