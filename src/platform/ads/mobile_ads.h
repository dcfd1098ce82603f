#pragma once

// Our own stand-in for a mobile advertising service: a global request configuration, an
// initialisation that calls back once on the frame thread a few frames later (as a networked
// service would), and house banners (banner_ad.h) that follow the configuration.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/runtime.h"

namespace platform::ads {

// Content ratings from the most to the least restrictive audience.
inline constexpr const char* kRatingG = "G";    // general audiences
inline constexpr const char* kRatingPG = "PG";  // parental guidance
inline constexpr const char* kRatingT = "T";    // teens
inline constexpr const char* kRatingMA = "MA";  // mature audiences

// Each setting stays unspecified unless set.
struct RequestConfiguration {
    std::optional<std::string> maxAdContentRating;
    std::optional<bool> tagForChildDirectedTreatment;
    std::optional<bool> tagForUnderAgeOfConsent;

    // Only house banners that no setting rules out; personalised ones need every tag unset
    // or false.
    bool AllowsPersonalised() const;
    // "rating G, child-directed yes, under age of consent unspecified"
    std::string Describe() const;
    bool operator==(const RequestConfiguration&) const = default;

    class Builder;
};

class RequestConfiguration::Builder {
  public:
    Builder& SetMaxAdContentRating(std::string rating);
    Builder& SetTagForChildDirectedTreatment(bool tag);
    Builder& SetTagForUnderAgeOfConsent(bool tag);
    RequestConfiguration Build() const { return config_; }

  private:
    RequestConfiguration config_;
};

struct InitializationStatus {
    bool ready = true;
    RequestConfiguration configuration;  // what was global when initialisation began
};

class MobileAds final : public RuntimeService, public FrameSystem {
  public:
    // Frames between Initialize and its callback.
    static constexpr int kInitFrames = 3;

    explicit MobileAds(Runtime& runtime);
    ~MobileAds() override;

    void SetRequestConfiguration(RequestConfiguration config);
    const RequestConfiguration& requestConfiguration() const { return config_; }

    // The language the app speaks (its own code, "de_DE"); banners on show turn to it at once.
    // Empty until the app tells, and banners then speak their first language.
    void SetLanguage(std::string language);
    const std::string& language() const { return language_; }
    Event<>& languageChanged() { return languageChanged_; }

    // Calls back exactly once, at the start of the kInitFrames-th frame from now. A scene change
    // first drops the callback: it belongs to the scene's components, which are gone.
    void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    bool initialized() const { return initialized_; }
    size_t pendingCallbacks() const { return pending_.size(); }

    void BeginFrame(Runtime& runtime) override;
    void SceneUnloading(Runtime& runtime) override;

  private:
    struct Pending {
        int framesLeft;
        InitializationStatus status;
        std::function<void(const InitializationStatus&)> onComplete;
    };
    Runtime& runtime_;
    RequestConfiguration config_;
    std::string language_;
    Event<> languageChanged_;
    bool initialized_ = false;
    std::vector<Pending> pending_;
};

MobileAds& MobileAdsOf(Runtime& runtime);

}  // namespace platform::ads
