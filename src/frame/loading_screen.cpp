/*
 * Shows the progress of one background load at a time and decides when the new scene may take
 * over. Awake claims the shared Instance and hides the screen; Show takes a load and holds back
 * its activation; Update reports progress, releases the activation after the minimum time and
 * hides the screen once the load is done.
 */
#include "frame/loading_screen.h"

#include <cmath>

#include "platform/core/runtime.h"
#include "platform/loading/scene_loader.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

LoadingScreen* LoadingScreen::Instance = nullptr;

void LoadingScreen::Describe(platform::ClassBuilder<LoadingScreen>& c) {
    c.Field("barFillRectTransform", &LoadingScreen::barFillRectTransform);
    c.Field("barFillLocalScale", &LoadingScreen::barFillLocalScale);
    c.Field("percentLoadedText", &LoadingScreen::percentLoadedText);
    c.Field("timeElapsed", &LoadingScreen::timeElapsed);
    c.Field("hideProgressBar", &LoadingScreen::hideProgressBar);
    c.Field("hidePercentageText", &LoadingScreen::hidePercentageText);
    c.Field("isLoading", &LoadingScreen::isLoading);
    c.Operation("Hide", &LoadingScreen::Hide);
}

void LoadingScreen::Awake() {
    // A second screen destroys itself and returns before touching Instance, so the first one stays
    // in charge.
    if (Instance != nullptr) {
        runtime().Destroy(&object());
        return;
    }
    Instance = this;
    runtime().DontDestroyOnLoad(&object());
    if (barFillRectTransform != nullptr) {
        barFillRectTransform->SetActive(!hideProgressBar);
    }
    if (percentLoadedText != nullptr) {
        percentLoadedText->object().SetActive(!hidePercentageText);
    }
    Hide();
}

LoadingScreen::~LoadingScreen() {
    // The comparison matters: a duplicate that is destroyed must not clear the pointer to the
    // surviving screen.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void LoadingScreen::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void LoadingScreen::Show(std::shared_ptr<platform::AsyncSceneLoad> loadingOperation) {
    object().SetActive(true);
    currentLoadingOperation = std::move(loadingOperation);
    if (currentLoadingOperation != nullptr) {
        currentLoadingOperation->allowActivation = false;
    }
    SetProgress(0);
    timeElapsed = 0;
    isLoading = true;
}

void LoadingScreen::Hide() {
    object().SetActive(false);
    currentLoadingOperation.reset();
    isLoading = false;
}

void LoadingScreen::Update() {
    if (!isLoading || currentLoadingOperation == nullptr) {
        return;
    }
    SetProgress(currentLoadingOperation->progress());
    // Checked before the timer, so a finished load is let go and not touched again.
    if (currentLoadingOperation->isDone()) {
        Hide();
        return;
    }
    timeElapsed += runtime().time().deltaTime;
    // With frames of 0.4 seconds the sum runs 0.4, 0.8, 1.2, so activation is allowed on the
    // third.
    if (timeElapsed >= MIN_TIME_TO_SHOW) {
        currentLoadingOperation->allowActivation = true;
    }
}

void LoadingScreen::SetProgress(float progress) {
    if (barFillRectTransform != nullptr) {
        if (auto* slider = barFillRectTransform->GetComponent<platform::Slider>()) {
            // The bar runs a tenth ahead of the load: it starts at 0.1 and is full when progress
            // reaches 0.9.
            slider->SetValue(progress + 0.1f);
        }
    }
    if (percentLoadedText != nullptr) {
        // In double, so the float 0.9 (just below 0.9) shows 90 and 0.901 shows 91.
        const double percent = std::ceil(static_cast<double>(progress) * 100.0);
        percentLoadedText->SetText(std::to_string(static_cast<int>(percent)) + "%");
    }
}
