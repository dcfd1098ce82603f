#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/synth.h"
#include "platform/core/assets.h"

namespace platform {

// A sound clip: a recipe of assets/sounds/NAME.json and, once needed, its rendered samples.
// Reading a recipe is quick; rendering waits for the first play (or for the background loader),
// so a scene with long music starts without synthesising it. Renders are kept process-wide by
// the recipe's text, so every runtime and every clip of the same recipe shares one. A long piece
// is streamed: it is made as it plays (synth::Stream), and all that is kept is its plan.
class SoundClip : public Asset {
  public:
    static constexpr std::string_view kKind = "sound";
    SoundClip(std::string name, std::string recipeText, synth::Recipe recipe);
    // A clip of samples made by code (a test's tone).
    SoundClip(std::string name, synth::Pcm pcm);
    std::string_view kind() const override { return kKind; }

    // Seconds, known without rendering.
    double length() const { return length_; }
    // What the samples are made from; null for a clip made by code.
    const synth::Recipe* recipe() const { return recipe_.get(); }
    // How much the clip matters when the mixer's channels run out (synth::Recipe::priority):
    // the recipe's own, else 8 played as a loop and 5 played once.
    int priority(bool looping) const;
    // Played as a stream rather than from rendered samples: a recipe of kLongSeconds or more.
    bool streamed() const { return streamed_; }
    // Whether the clip can start at once: its samples, or a streamed clip's plan, are made.
    bool ready() const;
    // A stream of a streamed clip, planned now if need be; null for other clips.
    std::unique_ptr<synth::Stream> NewStream(bool repeat) const;
    // The samples, rendered now if need be (waiting for a render under way); any thread.
    std::shared_ptr<const synth::Pcm> pcm() const;
    // The samples if they are rendered, else nullptr; never waits.
    std::shared_ptr<const synth::Pcm> pcmIfReady() const;
    // Asks for the samples (a streamed clip's plan) on the renderer's own thread: a long piece of
    // music that should not hold up the frame; ready tells when they are there.
    void RenderInBackground() const;
    // Clips at least this long are worth rendering in the background.
    static constexpr double kLongSeconds = 2.0;

  private:
    std::string key_;
    std::shared_ptr<const synth::Recipe> recipe_;
    std::shared_ptr<const synth::Pcm> pcm_;  // a clip made by code
    double length_ = 0;
    bool streamed_ = false;
};

// Makes "sound" a kind of asset, with a preparer that renders on the background loader's worker.
void RegisterSoundKind(Assets& assets);

// Renders a recipe through the process-wide cache; the first caller of a recipe renders it and
// others wait for that render. Logs how long each piece of kLongSeconds or more took. Gives
// nullptr only when cancel stopped the render (the program is ending).
std::shared_ptr<const synth::Pcm> RenderCached(const std::string& key, const synth::Recipe& recipe,
                                               std::string_view label,
                                               const std::atomic<bool>* cancel = nullptr);
// The same for the plan of a streamed piece.
std::shared_ptr<const synth::StreamPlan> PlanCached(const std::string& key,
                                                    const synth::Recipe& recipe,
                                                    std::string_view label,
                                                    const std::atomic<bool>* cancel = nullptr);

}  // namespace platform
