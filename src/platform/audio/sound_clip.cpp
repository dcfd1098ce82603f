/*
 * Reads sound recipes from JSON files and makes what their clips play: whole samples, or for long
 * pieces a plan that streams follow. Results are cached for the whole process under the recipe's
 * text, so clips with the same text share them. The first play, the background thread and the
 * preparer all go through MadeOnce, which lets one thread work on an entry while others wait. No
 * lock is held during synthesis, so asking whether a clip is ready does not wait for it.
 */
#include "platform/audio/sound_clip.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/core/log.h"
#include "platform/core/scene_file.h"
#include "platform/loading/preparation.h"

namespace platform {

namespace {

// What has been made from one recipe text. The mutex guards the other fields; rendering is set
// while a thread makes either result, and a null pointer means not made yet.
struct CacheEntry {
    std::mutex mutex;
    std::condition_variable rendered;
    bool rendering = false;
    std::shared_ptr<const synth::Pcm> pcm;
    std::shared_ptr<const synth::StreamPlan> plan;
};

// This mutex guards only the map. Entries are shared pointers, so a caller can let go of the map
// before it locks or waits on its entry.
struct RenderCache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<CacheEntry>, std::less<>> entries;
};

RenderCache& Cache() {
    static RenderCache cache;
    return cache;
}

// Long pieces are made as they play; a recipe whose notes a stream cannot follow is rendered.
bool Streams(const synth::Recipe& recipe) {
    return recipe.length >= SoundClip::kLongSeconds && synth::CanStream(recipe);
}

std::shared_ptr<CacheEntry> EntryFor(const std::string& key) {
    RenderCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    // Indexing adds a null slot for a new key, so even a mere question about readiness leaves an
    // empty entry behind.
    auto& slot = cache.entries[key];
    if (slot == nullptr) {
        slot = std::make_shared<CacheEntry>();
    }
    return slot;
}

// One thread renders the long pieces asked for in the background, one after another, so that
// music never competes with itself for the processor.
class BackgroundRenderer {
  public:
    static BackgroundRenderer& Get() {
        static BackgroundRenderer renderer;
        return renderer;
    }

    // The job owns copies of its strings and a share of the recipe, so the clip that asked may be
    // destroyed before its turn comes.
    void Ask(std::string key, std::shared_ptr<const synth::Recipe> recipe, std::string label) {
        std::lock_guard lock(mutex_);
        // The thread is started by the first request. It blocks on the mutex held here, so it
        // finds the job already queued.
        if (!worker_.joinable()) {
            worker_ = std::thread([this] { Run(); });
        }
        jobs_.push_back({std::move(key), std::move(recipe), std::move(label)});
        wake_.notify_one();
    }

    ~BackgroundRenderer() {
        {
            // The flags change under the lock, or the worker could miss the wake-up between
            // testing its condition and going to sleep, and the join below would never return.
            std::lock_guard lock(mutex_);
            stop_ = true;
            cancel_ = true;  // the program ends: what nobody has heard yet is not worth waiting for
            jobs_.clear();
        }
        wake_.notify_one();
        if (worker_.joinable()) {
            worker_.join();
        }
    }

  private:
    struct Job {
        std::string key;
        std::shared_ptr<const synth::Recipe> recipe;
        std::string label;
    };

    void Run() {
        for (;;) {
            Job job;
            {
                // Held only to take a job; during the synthesis itself Ask can queue more without
                // waiting.
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
                if (stop_) {
                    return;
                }
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // The same test that sets a clip's streamed_, so the result lands in the slot that its
            // ready() looks at.
            if (Streams(*job.recipe)) {
                PlanCached(job.key, *job.recipe, job.label, &cancel_);
            } else {
                RenderCached(job.key, *job.recipe, job.label, &cancel_);
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stop_ = false;
    // Atomic because the synthesis reads it while running, without holding mutex_.
    std::atomic<bool> cancel_{false};
    std::thread worker_;
};

// The outcome of reading one file: success is told by recipe being set, since text may be filled
// on failure too. The text is kept because it becomes the cache key.
struct ReadRecipe {
    std::string text;
    std::optional<synth::Recipe> recipe;
    std::string error;
};

ReadRecipe ReadRecipeFile(const std::filesystem::path& root, std::string_view name) {
    ReadRecipe out;
    const std::string label = "sounds/" + std::string(name) + ".json";
    // A name containing ".." is answered like an unknown one before any file is opened; "ui/click"
    // is allowed and reads sounds/ui/click.json.
    if (name.empty() || name.find("..") != std::string_view::npos) {
        out.error = "no sound is named \"" + std::string(name) + "\"";
        return out;
    }
    // Binary mode keeps the bytes as they are on disk, so the place of a parse error is counted in
    // the same text.
    std::ifstream in(root / label, std::ios::binary);
    if (!in) {
        out.error = "no sound is named \"" + std::string(name) + "\"";
        return out;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out.text = buffer.str();
    nlohmann::json json;
    // The parse error has to be caught first: it derives from the general exception, which has no
    // position to report.
    try {
        json = nlohmann::json::parse(out.text);
    } catch (const nlohmann::json::parse_error& e) {
        out.error = label + ": " + ParseErrorPlace(out.text, e) +
                    ": not valid JSON: " + ParseErrorMessage(e);
        return out;
    } catch (const nlohmann::json::exception& e) {
        out.error =
            label + ": not valid JSON: " + ParseErrorMessage(e);  // a number past any double
        return out;
    }
    std::string why;
    out.recipe = synth::ParseRecipe(json, why);
    if (!out.recipe) {
        out.error = label + ": " + why;
    }
    return out;
}

// Carries a recipe already read from the preparer to the finished clip. Make moves the contents
// out, so it can be called only once, and it needs a recipe, which the preparer checks beforehand.
class PreparedSound final : public PreparedAsset {
  public:
    PreparedSound(std::string name, ReadRecipe read)
        : name_(std::move(name)), read_(std::move(read)) {}
    std::unique_ptr<Asset> Make(Assets&) override {
        return std::make_unique<SoundClip>(name_, std::move(read_.text), std::move(*read_.recipe));
    }

  private:
    std::string name_;
    ReadRecipe read_;
};

}  // namespace

// The length and the streaming choice are read from recipe_, so the class has to declare recipe_
// ahead of them: members are initialised in order of declaration.
SoundClip::SoundClip(std::string name, std::string recipeText, synth::Recipe recipe)
    : Asset(std::move(name)),
      key_(std::move(recipeText)),
      recipe_(std::make_shared<const synth::Recipe>(std::move(recipe))),
      length_(recipe_->length),
      streamed_(Streams(*recipe_)) {}

// Such a clip has no recipe, and the null recipe_ makes the other methods use these samples
// instead of the cache.
SoundClip::SoundClip(std::string name, synth::Pcm pcm)
    : Asset(std::move(name)), pcm_(std::make_shared<const synth::Pcm>(std::move(pcm))) {
    length_ = pcm_->seconds();
}

int SoundClip::priority(bool looping) const {
    // A negative priority in the recipe means none was given. A loop then gets 8 and anything else
    // 5, so on a full device an ordinary effect cannot take the channel of looping music, but the
    // music can take an effect's.
    if (recipe_ != nullptr && recipe_->priority >= 0) {
        return recipe_->priority;
    }
    return looping ? 8 : 5;
}

std::shared_ptr<const synth::Pcm> SoundClip::pcm() const {
    // May block for the whole synthesis; pcmIfReady() is the one that returns null instead.
    return recipe_ == nullptr ? pcm_ : RenderCached(key_, *recipe_, name());
}

std::shared_ptr<const synth::Pcm> SoundClip::pcmIfReady() const {
    if (recipe_ == nullptr) {
        return pcm_;
    }
    std::shared_ptr<CacheEntry> entry = EntryFor(key_);
    std::lock_guard lock(entry->mutex);
    return entry->pcm;
}

bool SoundClip::ready() const {
    if (!streamed_) {
        return pcmIfReady() != nullptr;
    }
    std::shared_ptr<CacheEntry> entry = EntryFor(key_);
    std::lock_guard lock(entry->mutex);
    return entry->plan != nullptr;
}

std::unique_ptr<synth::Stream> SoundClip::NewStream(bool repeat) const {
    if (!streamed_) {
        return nullptr;
    }
    // The plan is shared by all streams of this recipe, while each call makes a new stream with a
    // position of its own. Without a plan the result is null, which PlayStream answers with an
    // empty voice.
    std::shared_ptr<const synth::StreamPlan> plan = PlanCached(key_, *recipe_, name());
    return plan != nullptr ? std::make_unique<synth::Stream>(recipe_, std::move(plan), repeat)
                           : nullptr;
}

void SoundClip::RenderInBackground() const {
    // Besides saving a needless job, this creates the cache before the renderer. Statics are
    // destroyed in reverse order, so at exit the worker is joined while the cache it uses still
    // exists.
    if (!ready()) {
        BackgroundRenderer::Get().Ask(key_, recipe_, name());
    }
}

namespace {

// The samples or the plan of a recipe, made once for the process: the first caller makes them,
// others wait for that.
template <typename Made, typename Make>
std::shared_ptr<const Made> MadeOnce(const std::string& key,
                                     std::shared_ptr<const Made> CacheEntry::*slot,
                                     const synth::Recipe& recipe, std::string_view label,
                                     const std::atomic<bool>* cancel, Make make) {
    std::shared_ptr<CacheEntry> entry = EntryFor(key);
    {
        std::unique_lock lock(entry->mutex);
        // One flag covers both slots of the entry. A waiter that wakes to an empty slot, because
        // the other thread was cancelled or got no result, goes on to make it itself.
        entry->rendered.wait(lock, [&] { return !entry->rendering; });
        if ((*entry).*slot != nullptr) {
            return (*entry).*slot;
        }
        entry->rendering = true;
    }
    const auto begin = std::chrono::steady_clock::now();
    std::shared_ptr<const Made> made = make();
    // A cancelled synthesis may have returned only part of the piece, which must not be cached as
    // the whole.
    if (cancel != nullptr && cancel->load()) {
        made = nullptr;  // cut short: the next caller makes it whole
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    if (made != nullptr && recipe.length >= SoundClip::kLongSeconds) {
        char line[160];
        // The label is a view that need not end in a zero, hence the explicit length; a very long
        // name is cut to fit the buffer.
        std::snprintf(line, sizeof line, "audio: synthesised \"%.*s\" (%.1f s) in %.0f ms",
                      static_cast<int>(label.size()), label.data(), recipe.length, ms);
        log::Info(line);
    }
    {
        // Result and flag change under one lock, so a woken waiter never sees the flag cleared
        // before the result is there.
        std::lock_guard lock(entry->mutex);
        (*entry).*slot = made;
        entry->rendering = false;
    }
    entry->rendered.notify_all();
    return made;
}

}  // namespace

std::shared_ptr<const synth::Pcm> RenderCached(const std::string& key, const synth::Recipe& recipe,
                                               std::string_view label,
                                               const std::atomic<bool>* cancel) {
    // The cancel flag goes to both: the synthesis uses it to stop early, MadeOnce to discard what
    // came back.
    return MadeOnce<synth::Pcm>(key, &CacheEntry::pcm, recipe, label, cancel, [&] {
        return std::make_shared<const synth::Pcm>(synth::Render(recipe, cancel));
    });
}

std::shared_ptr<const synth::StreamPlan> PlanCached(const std::string& key,
                                                    const synth::Recipe& recipe,
                                                    std::string_view label,
                                                    const std::atomic<bool>* cancel) {
    return MadeOnce<synth::StreamPlan>(
        key, &CacheEntry::plan, recipe, label, cancel,
        [&]() -> std::shared_ptr<const synth::StreamPlan> {
            std::optional<synth::StreamPlan> plan = synth::PlanStream(recipe, cancel);
            // A missing plan becomes null, which leaves the slot empty, so the next call tries
            // again.
            return plan ? std::make_shared<const synth::StreamPlan>(std::move(*plan)) : nullptr;
        });
}

// Sets up two ways to a clip: the loader only reads and parses, leaving synthesis to the first
// use, while the preparer also fills the cache.
void RegisterSoundKind(Assets& assets) {
    assets.RegisterKind(
        std::string(SoundClip::kKind),
        [](Assets& all, std::string_view name, std::string& error) -> std::unique_ptr<Asset> {
            ReadRecipe read = ReadRecipeFile(all.root(), name);
            if (!read.recipe) {
                error = read.error;
                return nullptr;
            }
            return std::make_unique<SoundClip>(std::string(name), std::move(read.text),
                                               std::move(*read.recipe));
        });
    RegisterPreparer(
        std::string(SoundClip::kKind),
        [](const PrepareContext& context, std::string_view name) -> std::unique_ptr<PreparedAsset> {
            ReadRecipe read = ReadRecipeFile(context.assetRoot, name);
            if (!read.recipe) {
                return nullptr;
            }
            // The slow part, done here so that the first play costs nothing.
            if (Streams(*read.recipe)) {
                PlanCached(read.text, *read.recipe, name);
            } else {
                RenderCached(read.text, *read.recipe, name);
            }
            // The text is moved away only now, since it served as the cache key above; the
            // finished clip looks up the same key and finds the result.
            return std::make_unique<PreparedSound>(std::string(name), std::move(read));
        });
}

}  // namespace platform
