#include "platform/loading/scene_loader.h"

#include <algorithm>
#include <set>

#include "platform/core/log.h"
#include "platform/core/scene_file.h"
#include "platform/loading/preparation.h"

namespace platform {

struct SceneLoader::Job {
    std::shared_ptr<AsyncSceneLoad> handle;
    std::thread thread;
    std::atomic<bool> finished{false};
    std::atomic<bool> cancelled{false};
    double startedAt = 0;  // the runtime's unscaled time
    // Written by the worker until finished is set, read by the frame thread after.
    SceneFile file;
    struct Item {
        std::string kind;
        std::string name;
        std::unique_ptr<PreparedAsset> prepared;
    };
    std::vector<Item> prepared;  // what an asset names comes before the asset
};

namespace {

bool SceneExists(const std::filesystem::path& root, std::string_view name) {
    if (name.empty() || name.find('/') != std::string_view::npos ||
        name.find("..") != std::string_view::npos) {
        return false;
    }
    std::error_code ec;
    return std::filesystem::is_regular_file(root / "scenes" / (std::string(name) + ".json"), ec);
}

}  // namespace

SceneLoader::SceneLoader(Runtime& runtime) : runtime_(runtime) {
    runtime_.AddSystem(this);
}

SceneLoader::~SceneLoader() {
    runtime_.RemoveSystem(this);
    for (auto& job : jobs_) {
        job->cancelled = true;
    }
    for (auto& job : jobs_) {
        if (job->thread.joinable()) {
            job->thread.join();
        }
    }
}

SceneLoader& SceneLoaderOf(Runtime& runtime) {
    return runtime.Service<SceneLoader>();
}

bool SceneLoader::SwitchTo(std::string_view name, std::string* error) {
    if (!SceneExists(runtime_.assets().root(), name)) {
        const std::string why = "no scene is named \"" + std::string(name) + "\"";
        log::Error("scene loader: " + why);
        if (error != nullptr) {
            *error = why;
        }
        return false;
    }
    runtime_.RequestScene(name);
    return true;
}

std::shared_ptr<AsyncSceneLoad> SceneLoader::LoadInBackground(std::string_view name) {
    auto handle = std::make_shared<AsyncSceneLoad>();
    handle->scene_ = std::string(name);
    if (!SceneExists(runtime_.assets().root(), name)) {
        handle->error_ = "no scene is named \"" + std::string(name) + "\"";
        handle->done_ = true;
        log::Error("scene loader: " + handle->error_);
        return handle;
    }
    auto job = std::make_unique<Job>();
    job->handle = handle;
    job->startedAt = runtime_.time().unscaledTime;
    Job& raw = *job;
    jobs_.push_back(std::move(job));
    // The worker sees only its job, a copy of the asset folder and the (fixed) class registry.
    raw.thread = std::thread(&SceneLoader::Work, std::ref(raw), runtime_.assets().root(),
                             std::cref(runtime_.classes()));
    return handle;
}

void SceneLoader::Work(Job& job, const std::filesystem::path& root, const ClassRegistry& classes) {
    AsyncSceneLoad& handle = *job.handle;
    job.file = ReadSceneFile(root, handle.sceneName());
    std::vector<AssetRef> pending;
    if (job.file.ok()) {
        CollectReferences(job.file.json, classes, pending);
    }
    // Progress counts files and assets: the scene file, then each name as it is looked at. Names
    // found on the way add to the total, so the share is kept from ever going back.
    size_t known = 1 + pending.size();
    size_t done = 1;
    auto report = [&] {
        const float share = 0.9f * static_cast<float>(done) / static_cast<float>(known);
        handle.progress_ = std::max(handle.progress_.load(), std::min(share, 0.9f));
    };
    report();

    const std::vector<std::string> allKinds = PreparableKinds();
    const PrepareContext context{root, classes};
    std::set<std::pair<std::string, std::string>> seen;
    // Depth first, so that what an asset names is made before the asset itself.
    auto visit = [&](auto& self, const AssetRef& ref) -> void {
        if (job.cancelled) {
            return;
        }
        std::vector<std::string> kinds = ref.kind.empty() ? allKinds : std::vector{ref.kind};
        for (const std::string& kind : kinds) {
            if (!seen.insert({kind, ref.name}).second) {
                continue;
            }
            const Preparer preparer = FindPreparer(kind);
            std::unique_ptr<PreparedAsset> prepared =
                preparer ? preparer(context, ref.name) : nullptr;
            if (prepared == nullptr) {
                continue;
            }
            known += prepared->references.size();
            for (const AssetRef& inner : prepared->references) {
                self(self, inner);
            }
            job.prepared.push_back({kind, ref.name, std::move(prepared)});
        }
        ++done;
        report();
    };
    for (const AssetRef& ref : pending) {
        visit(visit, ref);
    }
    handle.progress_ = 0.9f;
    job.finished = true;
}

void SceneLoader::EndFrame(Runtime&) {
    const double now = runtime_.time().unscaledTime;
    for (auto& job : jobs_) {
        // A worker still busy after kPatienceSeconds of the runtime's clock is waited for. Playing,
        // that clock is the wall clock and the worker is long done by then; a headless run steps
        // frames faster than real time, and this keeps the frame a load ends on the same.
        if (!job->finished && now - job->startedAt >= kPatienceSeconds) {
            job->thread.join();
        }
    }
    // One activation per frame at most: two loads finishing together replace the scene in turn.
    for (size_t i = 0; i < jobs_.size(); ++i) {
        Job& job = *jobs_[i];
        if (!job.finished || !job.handle->allowActivation) {
            continue;
        }
        if (job.thread.joinable()) {
            job.thread.join();
        }
        std::unique_ptr<Job> owned = std::move(jobs_[i]);
        jobs_.erase(jobs_.begin() + static_cast<std::ptrdiff_t>(i));
        Activate(*owned);
        return;
    }
}

void SceneLoader::Activate(Job& job) {
    AsyncSceneLoad& handle = *job.handle;
    Assets& assets = runtime_.assets();
    for (Job::Item& item : job.prepared) {
        // An asset already made stays: objects kept from the old scene may point at it.
        if (!assets.HasKind(item.kind) || assets.Loaded(item.kind, item.name) != nullptr) {
            continue;
        }
        if (std::unique_ptr<Asset> made = item.prepared->Make(assets)) {
            assets.Add(std::move(made));
        }
    }
    BuiltObjects built = BuildScene(runtime_, job.file);
    if (!built.ok()) {
        handle.error_ = built.ErrorText();
        handle.done_ = true;
        log::Error("scene loader: the scene \"" + handle.sceneName() +
                   "\" cannot be loaded: " + handle.error_);
        return;
    }
    runtime_.ActivateScene(handle.sceneName(), std::move(built.holder));
    handle.progress_ = 1.0f;
    handle.done_ = true;
}

}  // namespace platform
