/*
 * Times single integer and float writes and integer reads on one open settings store, which the
 * fixture fills afresh before each run and deletes after it.
 */
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/core/log.h"
#include "platform/core/preferences.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A store the size of a game's settings, in a folder of its own on the temp disk.
class PreferencesBench : public benchmark::Fixture {
  public:
    void SetUp(const benchmark::State&) override {
        log::SetEchoToStderr(false);
        // The process id keeps benchmark processes running at the same time out of each other's
        // folder.
        dir_ = fs::temp_directory_path() / ("prefs-bench-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        prefs_ = Preferences::Open(dir_ / "prefs.sqlite");
        for (int i = 0; i < kKeys; ++i) {
            prefs_->SetInt("key-" + std::to_string(i), i);
        }
    }
    void TearDown(const benchmark::State&) override {
        // The store object must go before the folder that holds its file is deleted.
        prefs_.reset();
        fs::remove_all(dir_);
    }

  protected:
    static constexpr int kKeys = 300;
    fs::path dir_;
    std::unique_ptr<Preferences> prefs_;
};

BENCHMARK_F(PreferencesBench, SetInt)(benchmark::State& state) {
    int value = 0;
    for (auto _ : state) {
        // Raising the value first makes each write differ from the stored one: 150 from SetUp,
        // then 1, 2, 3.
        prefs_->SetInt("key-150", ++value);
    }
}

BENCHMARK_F(PreferencesBench, SetFloat)(benchmark::State& state) {
    float value = 0.0f;
    for (auto _ : state) {
        value += 0.25f;
        // SetUp stores no such key, so a run's first write adds it and later ones replace it.
        prefs_->SetFloat("volume", value);
    }
}

BENCHMARK_F(PreferencesBench, GetInt)(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(prefs_->GetInt("key-150"));
    }
}

}  // namespace
}  // namespace platform
