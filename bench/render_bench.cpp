// Drawing cost of a busy interface frame against the floor every drawn frame pays: clearing the
// 1080 x 1920 output and reading it back (what a capture or a present costs at least).

#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <cstdio>
#include <string>

#include "platform/core/runtime.h"
#include "platform/loop/driver.h"
#include "platform/register.h"
#include "platform/render/screen.h"
#include "platform/render/text_material.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/renderer.h"
#include "platform/ui/shape.h"
#include "platform/ui/text.h"
#include "platform/ui/text_label.h"

namespace {

const platform::ClassRegistry& Classes() {
    // The library may call a benchmark function several times while it settles the iteration
    // count; the static makes registration happen once, on the first call.
    static const platform::ClassRegistry registry = [] {
        platform::ClassRegistry r;
        platform::RegisterPlatformComponents(r);
        return r;
    }();
    return registry;
}

platform::RuntimeOptions Options() {
    platform::RuntimeOptions o;
    o.assetRoot = HALVORN_SOURCE_ASSETS;
    return o;
}

// Both anchors sit on the same point of the parent, so the box keeps its size whatever the
// parent's size is, and the offsets are plain coordinates: x 116 with w 96 spans 116 to 212.
platform::RectTransform* Box(platform::Runtime& runtime, platform::Object* parent, float x, float y,
                             float w, float h) {
    platform::Object* o = runtime.CreateObject("Box", parent);
    auto* rt = o->AddComponent<platform::RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetOffsets({x, y}, {x + w, y + h});
    return rt;
}

// A canvas over the whole 1080 x 1920 output with a full-screen gradient behind what is put on it.
platform::Object* GradientCanvas(platform::Runtime& runtime) {
    platform::Object* canvas = runtime.CreateObject("Canvas");
    canvas->AddComponent<platform::RectTransform>();
    canvas->AddComponent<platform::Canvas>();
    auto* background =
        Box(runtime, canvas, 0, 0, 1080, 1920)->object().AddComponent<platform::Shape>();
    background->Top = {1, 0.94f, 0.89f, 1};
    background->Bottom = {0.87f, 0.85f, 1, 1};
    return canvas;
}

// Opens a bare screen without a runtime or driver, so no object, layout or update work enters the
// floor.
void BM_ClearAndReadBack(benchmark::State& state) {
    auto screen = platform::Screen::Open(platform::ScreenOptions{});
    SDL_Renderer* r = screen->renderer();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 20, 16, 30, 255);
        SDL_RenderClear(r);
        benchmark::DoNotOptimize(screen->CaptureKept());
    }
}
BENCHMARK(BM_ClearAndReadBack)->Unit(benchmark::kMillisecond);

// 200 card pictures (96 x 128, see-through corners, so blended) and 30 texts over a full-screen
// gradient, drawn and read back as a capture would.
void BM_InterfaceFrame(benchmark::State& state) {
    platform::Runtime runtime(Classes(), Options());
    platform::Driver driver(runtime, {});
    platform::Object* canvas = GradientCanvas(runtime);
    const char* faces[] = {"card-back", "card-star", "card-heart", "card-leaf", "card-sun"};
    for (int i = 0; i < 200; ++i) {
        const float x = static_cast<float>(i % 10) * 106 + 10;
        const float y = static_cast<float>(i / 10) * 94 + 20;
        auto* image = Box(runtime, canvas, x, y, 96, 128)->object().AddComponent<platform::Image>();
        image->Picture = runtime.assets().Find<platform::Picture>(faces[i % 5]);
    }
    for (int i = 0; i < 30; ++i) {
        auto* text = Box(runtime, canvas, 40 + static_cast<float>(i % 3) * 340,
                         1000 + static_cast<float>(i / 3) * 90, 320, 80)
                         ->object()
                         .AddComponent<platform::Text>();
        text->Content = "Größe " + std::to_string(i) + " — très bien";
        text->FontSize = 36;
        text->Color = {0.23f, 0.2f, 0.35f, 1};
    }
    driver.renderer()->SetAlwaysDraw(true);
    driver.RunFrame(1.0f / 60);  // textures are made once, then reused
    const benchsupport::FrameMeter meter(benchsupport::FloorSeconds(*driver.screen()));
    for (auto _ : state) {
        driver.renderer()->Invalidate();  // drawn whole each time
        driver.renderer()->DrawFrame();
        benchmark::DoNotOptimize(driver.screen()->CaptureKept());
    }
    meter.Report(state);
}
BENCHMARK(BM_InterfaceFrame)->Unit(benchmark::kMillisecond);

// A text whose string changes at every frame over a still screen (a gradient and 20 texts that
// stay), drawn as a window draws it, only what changed. The argument is what changes: 0 a plain
// clock of tenths (its width changes only with a digit more), 1 the same as an outlined, shadowed
// label, 2 plain words of different widths.
void BM_TextChangingEveryFrame(benchmark::State& state) {
    platform::Runtime runtime(Classes(), Options());
    platform::Driver driver(runtime, {});
    platform::Object* canvas = GradientCanvas(runtime);
    for (int i = 0; i < 20; ++i) {
        auto* still = Box(runtime, canvas, 40 + static_cast<float>(i % 2) * 500,
                          900 + static_cast<float>(i / 2) * 90, 480, 80)
                          ->object()
                          .AddComponent<platform::Text>();
        still->Content = "Ștefan, Größe " + std::to_string(i) + " — très bien";
        still->FontSize = 36;
    }
    platform::Object& holder = Box(runtime, canvas, 240, 300, 600, 200)->object();
    platform::Text* text = nullptr;
    if (state.range(0) == 1) {
        auto* label = holder.AddComponent<platform::TextLabel>();
        label->Material = runtime.assets().Find<platform::TextMaterial>("badge");
        text = label;
    } else {
        text = holder.AddComponent<platform::Text>();
    }
    text->FontSize = 96;
    text->Color = {0.23f, 0.2f, 0.35f, 1};
    const char* words[] = {"Ready", "Go!", "Well done", "Try again", "Ça va", "Größe", "Țară"};
    char shown[32];
    auto show = [&](int frame) {
        if (state.range(0) == 2) {
            text->SetText(words[frame % 7]);
        } else {
            std::snprintf(shown, sizeof shown, "%d.%d s", frame / 10, frame % 10);
            text->SetText(shown);
        }
    };
    driver.renderer()->SetAlwaysDraw(true);
    int frame = 0;
    for (; frame < 30; ++frame) {  // every letter seen once
        show(frame);
        driver.RunFrame(1.0f / 60);
    }
    const benchsupport::FrameMeter meter(benchsupport::FloorSeconds(*driver.screen()));
    for (auto _ : state) {
        show(frame++);
        driver.RunFrame(1.0f / 60);
        benchmark::DoNotOptimize(driver.screen()->CaptureKept());
    }
    meter.Report(state);
}
BENCHMARK(BM_TextChangingEveryFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
