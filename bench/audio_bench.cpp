// Synthesis time of the shipped sounds (docs/audio.md quotes these).

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "platform/audio/synth.h"

namespace {

// A missing file leaves the text empty, and the JSON parser throws on that, so a misspelt sound
// name stops the run instead of timing nothing.
platform::synth::Recipe Shipped(const std::string& name) {
    std::ifstream in(std::string(HALVORN_SOURCE_ASSETS) + "/sounds/" + name + ".json");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    return platform::synth::ParseRecipe(nlohmann::json::parse(text.str()), error).value();
}

void BM_Synthesise(benchmark::State& state, const std::string& name) {
    // Read and parsed once before the loop, so only Render is timed.
    const platform::synth::Recipe recipe = Shipped(name);
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::synth::Render(recipe));
    }
    // Shown beside the time, so the cost can be set against the length of the sound.
    state.counters["audio_s"] = recipe.length;
}

}  // namespace

// The second argument only labels the case in the results; the string after it picks the recipe
// file.
BENCHMARK_CAPTURE(BM_Synthesise, match, std::string("match"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesise, levelup, std::string("levelup"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesise, title, std::string("title"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesise, play, std::string("play"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesise, ambience, std::string("ambience"))->Unit(benchmark::kMillisecond);
