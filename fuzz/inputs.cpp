#include "inputs.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/audio/sound_clip.h"
#include "platform/audio/synth.h"
#include "platform/automation/console.h"
#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_file.h"
#include "platform/text/text_resource.h"
#include "registry/register_all.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kInputName = "fuzz-input";

// Ends the process with the reason: to the fuzzer, a finding like any crash.
void Require(bool holds, std::string_view broken, std::string_view detail) {
    if (!holds) {
        std::fprintf(stderr, "fuzz: %.*s\n%.*s\n", static_cast<int>(broken.size()), broken.data(),
                     static_cast<int>(detail.size()), detail.data());
        std::abort();
    }
}

// A copy of the shipped asset folder made of links, in which one file at a time is replaced by
// the input: every other asset the input names is the real one.
class ScratchAssets {
  public:
    static ScratchAssets& Get() {
        static ScratchAssets scratch;
        return scratch;
    }

    const fs::path& root() const { return root_; }

    void Write(std::string_view file, std::string_view bytes) {
        const fs::path path = root_ / file;
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        Require(out.good(), "cannot write the scratch asset", path.string());
    }

  private:
    ScratchAssets() {
        std::string pattern = (fs::temp_directory_path() / "halvorn-fuzz-XXXXXX").string();
        Require(mkdtemp(pattern.data()) != nullptr, "cannot make a scratch folder", pattern);
        root_ = pattern;
        const fs::path shipped = HALVORN_SOURCE_ASSETS;
        for (const auto& folder : fs::directory_iterator(shipped)) {
            if (!folder.is_directory()) {
                fs::create_symlink(folder.path(), root_ / folder.path().filename());
                continue;
            }
            fs::create_directory(root_ / folder.path().filename());
            for (const auto& file : fs::directory_iterator(folder.path())) {
                fs::create_symlink(file.path(),
                                   root_ / folder.path().filename() / file.path().filename());
            }
        }
        platform::log::SetEchoToStderr(false);
    }
    ~ScratchAssets() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    fs::path root_;
};

platform::RuntimeOptions ScratchOptions() {
    platform::RuntimeOptions options;
    options.assetRoot = ScratchAssets::Get().root();
    return options;
}

std::string RecentLog() {
    std::string text;
    for (const std::string& line : platform::log::TakeRecent()) {
        text += line + "\n";
    }
    return text;
}

// The runtime that reads every input of the asset kinds. Its shipped assets stay made from one
// input to the next; the inputs' own assets, of any kind, are dropped after each.
platform::Runtime& AssetRuntime() {
    static platform::Runtime runtime(AllComponents(), ScratchOptions());
    return runtime;
}

void ForgetInputs() {
    for (const char* kind : {"template", "animation-clip", "animator-controller", "text", "sound",
                             "picture", "material", "text-material", "font"}) {
        AssetRuntime().assets().Forget(kind, kInputName);
    }
    platform::log::TakeRecent();
}

// An asset of a kind read from its file: made, or refused with an error naming that file.
void FeedAssetFile(std::string_view kind, std::string_view file, std::string_view input) {
    ScratchAssets::Get().Write(file, input);
    platform::Assets& assets = AssetRuntime().assets();
    std::string error;
    const platform::Asset* asset = assets.Find(kind, kInputName, &error);
    if (asset == nullptr) {
        Require(error.find(file) != std::string::npos, "the error does not name the file", error);
    }
    ForgetInputs();
}

void FeedScene(std::string_view input) {
    const std::string file = "scenes/" + std::string(kInputName) + ".json";
    ScratchAssets::Get().Write(file, input);
    platform::Runtime& runtime = AssetRuntime();
    {
        const platform::BuiltObjects built = platform::BuildScene(
            runtime, platform::ReadSceneFile(runtime.assets().root(), kInputName));
        if (!built.ok()) {
            Require(built.ErrorText().find(file) != std::string::npos,
                    "the error does not name the file", built.ErrorText());
        }
    }
    ForgetInputs();
}

void FeedTemplate(std::string_view input) {
    FeedAssetFile("template", "templates/fuzz-input.json", input);
}
void FeedClip(std::string_view input) {
    FeedAssetFile("animation-clip", "animations/fuzz-input.clip.json", input);
}
void FeedController(std::string_view input) {
    FeedAssetFile("animator-controller", "animations/fuzz-input.controller.json", input);
}
void FeedMaterial(std::string_view input) {
    FeedAssetFile("material", "materials/fuzz-input.json", input);
}
void FeedTextMaterial(std::string_view input) {
    FeedAssetFile("text-material", "text-materials/fuzz-input.json", input);
}
void FeedFont(std::string_view input) {
    FeedAssetFile("font", "fonts/fuzz-input.json", input);
}
void FeedPicture(std::string_view input) {
    FeedAssetFile("picture", "pictures/fuzz-input.png", input);
}

// A sound recipe is read, and a short one is also played through the synthesiser.
void FeedSound(std::string_view input) {
    const std::string file = "sounds/fuzz-input.json";
    ScratchAssets::Get().Write(file, input);
    platform::Assets& assets = AssetRuntime().assets();
    std::string error;
    const auto* clip = assets.Find<platform::SoundClip>(kInputName, &error);
    if (clip == nullptr) {
        Require(error.find(file) != std::string::npos, "the error does not name the file", error);
    } else if (clip->recipe() != nullptr && clip->recipe()->length <= 2.0) {
        platform::synth::Render(*clip->recipe());
    }
    ForgetInputs();
}

// A language table is read as the language broker reads it; a refusal is logged with the file.
void FeedText(std::string_view input) {
    const std::string file = "text/" + std::string(kInputName) + ".json";
    ScratchAssets::Get().Write(file, input);
    platform::Assets& assets = AssetRuntime().assets();
    platform::log::TakeRecent();
    const auto* text = assets.Find<platform::TextResource>(kInputName);
    Require(text != nullptr, "the text cannot be read back", file);
    if (!platform::ParseStringTable(*text)) {
        const std::string logged = RecentLog();
        Require(logged.find(file) != std::string::npos, "the logged error does not name the file",
                logged);
    }
    ForgetInputs();
}

// Command lines typed at the console of a game on its first scene. Every reply is "ok", "ok ..."
// or "error: ...".
void FeedConsole(std::string_view input) {
    constexpr size_t kLines = 24;
    platform::Runtime runtime(AllComponents(), ScratchOptions());
    auto prefs = platform::Preferences::OpenInMemory();
    runtime.SetPreferences(prefs.get());
    std::string error;
    Require(runtime.LoadSceneNow("gate", &error), "the first scene does not load", error);
    // A tester may ask for hours of game time; the fuzzer's game stops after a few seconds of it,
    // frozen and quitting, which ends every waiting command at once.
    constexpr int kFrames = 600;
    int frames = 0;
    platform::ConsoleHooks hooks;
    hooks.step = [&runtime, &frames](double seconds) {
        if (++frames > kFrames) {
            runtime.SetTimeScale(0);
            runtime.RequestQuit();
            return;
        }
        runtime.Step(seconds);
    };
    platform::Console console(runtime, hooks);
    size_t lines = 0;
    while (!input.empty() && lines++ < kLines) {
        const size_t end = std::min(input.find('\n'), input.size());
        const platform::Console::Reply reply = console.Execute(input.substr(0, end));
        Require(reply.text == "ok" || reply.text.starts_with("ok ") ||
                    reply.text.starts_with("error: "),
                "a reply is neither ok nor an error", reply.text);
        if (reply.outcome == platform::Console::Outcome::Quit) {
            break;
        }
        input.remove_prefix(std::min(end + 1, input.size()));
    }
    platform::log::TakeRecent();
}

constexpr InputKind kKinds[] = {
    {"scene", "scenes", ".json", FeedScene},
    {"template", "templates", ".json", FeedTemplate},
    {"clip", "animations", ".clip.json", FeedClip},
    {"controller", "animations", ".controller.json", FeedController},
    {"text", "text", ".json", FeedText},
    {"sound", "sounds", ".json", FeedSound},
    {"picture", "pictures", ".png", FeedPicture},
    {"material", "materials", ".json", FeedMaterial},
    {"text-material", "text-materials", ".json", FeedTextMaterial},
    {"font", "fonts", ".json", FeedFont},
    {"console", "", "", FeedConsole},
};

}  // namespace

std::span<const InputKind> Kinds() {
    return kKinds;
}

const InputKind* FindKind(std::string_view name) {
    for (const InputKind& kind : kKinds) {
        if (kind.name == name) {
            return &kind;
        }
    }
    return nullptr;
}

}  // namespace fuzz
