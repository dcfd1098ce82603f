/*
 * Runs a game frame by frame and owns what lives in it: two object trees (the active scene and the
 * objects kept across scenes), services, assets and clocks. Components sit in three slot lists,
 * for starting, updating and running sequences; activation and destruction change these lists, and
 * Step walks them in a fixed order. Destroy and RequestScene only queue work, which Step carries
 * out between LateUpdate and Draw. A scene change builds the new objects in full before it tears
 * down the old ones, then moves them under the scene root and activates them.
 */
#include "platform/core/runtime.h"

#include <algorithm>
#include <limits>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/core/scene_file.h"

namespace platform {

// The class declares options_ ahead of assets_ and random_, so both read the moved-in options and
// not the emptied parameter. The registry is held by reference and must outlive the runtime.
Runtime::Runtime(const ClassRegistry& classes, RuntimeOptions options)
    : classes_(classes),
      options_(std::move(options)),
      assets_(std::make_unique<Assets>(*this, options_.assetRoot)),
      random_(options_.seed) {
    sceneRoot_ = std::make_unique<Object>(*this, "");
    // Both roots carry this flag: Destroy refuses them, FindObjectsWithTag leaves them out and
    // DontDestroyOnLoad stops its climb just below them.
    sceneRoot_->isSceneRoot_ = true;
    sceneRoot_->RefreshActive();
    keptRoot_ = std::make_unique<Object>(*this, "");
    keptRoot_->isSceneRoot_ = true;
    keptRoot_->RefreshActive();
    RegisterTemplateKind(*assets_);
    classes_.InstallAssetKinds(*assets_);
}

Runtime::~Runtime() {
    // Objects go first: their components may still reach the runtime's lists and assets.
    sceneRoot_.reset();
    keptRoot_.reset();
    // Newest first: a service made by another one's constructor may still be in its use.
    while (!services_.empty()) {
        // Service() appends a service after its constructor returns. If A's constructor asks for
        // B, the list reads B, A, and popping from the back destroys A while B still exists.
        services_.pop_back();
    }
    assets_.reset();
}

// Follows the unscaled clock, so a time scale of 0 doesn't stop it. Fractions are cut off: a start
// of 5000 and 1.5 s of frames give 6500.
uint64_t Runtime::TickCountMs() const {
    return options_.clockStartMs + static_cast<uint64_t>(time_.unscaledTime * 1000.0);
}

// A store given to SetPreferences wins and stays the caller's property. The fallback is made once
// and kept, so its values are still there if the store is later set back to null.
Preferences& Runtime::prefs() {
    if (prefs_ == nullptr) {
        // Tests and tools that never set a store get one that lives in memory only.
        if (ownPrefs_ == nullptr) {
            ownPrefs_ = Preferences::OpenInMemory();
        }
        return *ownPrefs_;
    }
    return *prefs_;
}

// --- Frame loop ---------------------------------------------------------------------------------

void Runtime::Step(double unscaledSeconds) {
    // While this is set, LoadSceneNow only queues its scene, so a callback can't tear down the
    // objects that a phase is walking.
    inFrame_ = true;
    time_.frameCount++;
    time_.unscaledDeltaTime = static_cast<float>(unscaledSeconds);
    time_.unscaledTime += unscaledSeconds;
    // With a time scale of 0.5, a step of 0.02 s advances the game clock by 0.01 s and the
    // unscaled clock by the full 0.02 s.
    time_.deltaTime = static_cast<float>(unscaledSeconds * time_.timeScale);
    time_.time += unscaledSeconds * time_.timeScale;

    ForEachSystem(&FrameSystem::BeginFrame);
    RunStarts();
    RunUpdates();
    ResumeSequences(WaitKind::NextFrame);
    ForEachSystem(&FrameSystem::LateUpdate);
    DestroyPending();
    if (!requestedScene_.empty()) {
        // The request is emptied before loading, so one made by the new scene's callbacks is held
        // for the next frame and not lost.
        std::string name = std::exchange(requestedScene_, {});
        std::string error;
        // With the flag still set, LoadSceneNow would queue the name again and the scene would
        // never load.
        inFrame_ = false;
        if (!LoadSceneNow(name, &error)) {
            log::Error(error);
        }
        inFrame_ = true;
    }
    ForEachSystem(&FrameSystem::Draw);
    ResumeSequences(WaitKind::EndOfFrame);
    ForEachSystem(&FrameSystem::EndFrame);
    // Compaction moves entries to new indices, so it has to wait until no phase is walking the
    // lists.
    ListCompact(starting_, &Component::startSlot_);
    ListCompact(updating_, &Component::updateSlot_);
    ListCompact(sequencing_, &Component::sequenceSlot_);
    inFrame_ = false;
}

void Runtime::ForEachSystem(void (FrameSystem::*phase)(Runtime&)) {
    // A phase may add a system (a service made on first use while a scene activates) or remove
    // one: walk by index over those there when the phase began.
    const size_t count = systems_.size();
    for (size_t i = 0; i < count && i < systems_.size(); ++i) {
        (systems_[i]->*phase)(*this);
    }
}

// Systems run in the order they were added. The runtime doesn't own them, so a system has to be
// removed before it dies.
void Runtime::AddSystem(FrameSystem* system) {
    systems_.push_back(system);
}

void Runtime::RemoveSystem(FrameSystem* system) {
    std::erase(systems_, system);
}

bool Runtime::HasEndOfFrameWaiters() const {
    for (Component* c : sequencing_.items) {
        if (c == nullptr) {
            continue;
        }
        for (const auto& r : c->sequences_) {
            if (r.handle && r.handle.promise().wait == WaitKind::EndOfFrame) {
                return true;
            }
        }
    }
    return false;
}

double Runtime::SecondsUntilDue() const {
    if (!requestedScene_.empty() || !toDestroy_.empty()) {
        return 0;
    }
    // Cleared entries stay in the lists as nulls until compaction, so a list's size alone doesn't
    // show whether it holds work.
    auto any = [](const Slots& slots) {
        return std::any_of(slots.items.begin(), slots.items.end(),
                           [](const Component* c) { return c != nullptr; });
    };
    if (any(starting_) || any(updating_)) {
        return 0;
    }
    for (const FrameSystem* system : systems_) {
        if (system->WantsNextFrame(*this)) {
            return 0;
        }
    }
    double due = std::numeric_limits<double>::infinity();
    for (const Component* c : sequencing_.items) {
        if (c == nullptr) {
            continue;
        }
        for (const auto& r : c->sequences_) {
            if (!r.handle) {
                continue;
            }
            const Sequence::promise_type& p = r.handle.promise();
            switch (p.wait) {
                case WaitKind::GameSeconds:
                    // Game time left is turned into real time: waking at 12 with the clock at 10
                    // and a scale of 0.5 means 4 real seconds. At scale 0 the wait can't end by
                    // itself, so it sets no due time.
                    if (time_.timeScale > 0) {
                        due =
                            std::min(due, std::max(0.0, (p.wakeAt - time_.time) /
                                                            static_cast<double>(time_.timeScale)));
                    }
                    break;
                case WaitKind::RealSeconds:
                    due = std::min(due, std::max(0.0, p.wakeAt - time_.unscaledTime));
                    break;
                // The other waits are tied to frames and not to a clock, so the next frame must
                // come at once.
                default:
                    return 0;
            }
        }
    }
    return due;
}

void Runtime::RunStarts() {
    // Only those queued before this phase: a component enabled by a Start starts next frame.
    const size_t count = starting_.items.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = starting_.items[i];
        if (c == nullptr) {
            continue;
        }
        // The entry goes even if the component is inactive by now. OnComponentActive queues it
        // again later, because started_ is still false.
        ListRemove(starting_, c, &Component::startSlot_);
        if (c->active_ && !c->started_) {
            // Set before the call, so a Start that turns its own component off and on again
            // doesn't queue a second Start.
            c->started_ = true;
            c->Start();
        }
    }
}

void Runtime::RunUpdates() {
    const size_t count = updating_.items.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = updating_.items[i];
        // A component enabled during this frame's starts is already in the list, but started_
        // keeps Update from running ahead of its Start.
        if (c != nullptr && c->active_ && c->started_) {
            c->Update();
        }
    }
}

void Runtime::ResumeSequences(WaitKind phase) {
    const size_t count = sequencing_.items.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = sequencing_.items[i];
        if (c == nullptr) {
            continue;
        }
        if (!c->ResumeDue(phase, time_.frameCount, time_.time, time_.unscaledTime)) {
            // The entry may have been cleared by a destruction during the resumption.
            if (sequencing_.items[i] == c) {
                ListRemove(sequencing_, c, &Component::sequenceSlot_);
            }
        }
    }
}

// --- Component lists ----------------------------------------------------------------------------
// Entries are cleared in place and compacted at the end of the frame, so the phases can walk the
// lists by index while callbacks add and remove components.

void Runtime::ListAdd(Slots& slots, Component* c, int Component::*slot) {
    // A slot of -1 means not listed, so adding twice has no effect. A component removed and added
    // again during a phase gets a new entry at the end, past the count that phase took when it
    // began.
    if (c->*slot >= 0) {
        return;
    }
    c->*slot = static_cast<int>(slots.items.size());
    slots.items.push_back(c);
}

void Runtime::ListRemove(Slots& slots, Component* c, int Component::*slot) {
    const int index = c->*slot;
    if (index < 0) {
        return;
    }
    // Erasing the entry would shift the later ones, and a phase walking by index would skip a
    // component. The stored slots of the shifted components would be wrong too.
    slots.items[static_cast<size_t>(index)] = nullptr;
    slots.dirty = true;
    c->*slot = -1;
}

void Runtime::ListCompact(Slots& slots, int Component::*slot) {
    if (!slots.dirty) {
        return;
    }
    size_t kept = 0;
    for (Component* c : slots.items) {
        if (c != nullptr) {
            c->*slot = static_cast<int>(kept);
            // The write index never passes the read index, so no unread entry is overwritten. From
            // A, null, B the result is A, B, with B's slot changed from 2 to 1.
            slots.items[kept++] = c;
        }
    }
    slots.items.resize(kept);
    slots.dirty = false;
}

void Runtime::OnComponentActive(Component& c) {
    if (c.classInfo().hasUpdate) {
        ListAdd(updating_, &c, &Component::updateSlot_);
    }
    if (!c.started_) {
        ListAdd(starting_, &c, &Component::startSlot_);
    }
}

// The sequence entry stays here; ResumeSequences drops it once ResumeDue returns false.
// OnComponentGone clears all three entries, since the lists hold bare pointers.
void Runtime::OnComponentInactive(Component& c) {
    ListRemove(updating_, &c, &Component::updateSlot_);
    ListRemove(starting_, &c, &Component::startSlot_);
}

void Runtime::OnComponentHasSequences(Component& c) {
    ListAdd(sequencing_, &c, &Component::sequenceSlot_);
}

void Runtime::OnComponentGone(Component& c) {
    ListRemove(updating_, &c, &Component::updateSlot_);
    ListRemove(starting_, &c, &Component::startSlot_);
    ListRemove(sequencing_, &c, &Component::sequenceSlot_);
}

// --- Objects ------------------------------------------------------------------------------------

Object* Runtime::CreateObject(std::string name, Object* parent) {
    auto object = std::make_unique<Object>(*this, std::move(name));
    Object* raw = object.get();
    (parent != nullptr ? parent : sceneRoot_.get())->AttachChild(std::move(object));
    raw->RefreshActive();
    return raw;
}

Object* Runtime::Instantiate(const Object& original, Object* parent) {
    // The map is kept between copies, so a tile placed after each move makes no new one.
    copyMap_.Clear();
    std::unique_ptr<Object> copy = CopyTree(*this, original, copyMap_);
    // Fields are copied in a second pass, when the map already covers the whole tree, so a
    // reference to an object copied late can still be redirected into the copy.
    CopyFields(copyMap_);
    Object* raw = copy.get();
    (parent != nullptr ? parent : sceneRoot_.get())->AttachChild(std::move(copy));
    raw->TouchTransform();
    // Activation comes last, so callbacks find the copy attached and its fields filled in. The map
    // is no longer needed here, so a callback may call Instantiate again.
    raw->RefreshActive();
    return raw;
}

void Runtime::Destroy(Object* object) {
    if (object == nullptr || object->destroyed_ || object->isSceneRoot_) {
        return;
    }
    object->MarkDestroyed();
    toDestroy_.push_back(object);
}

void Runtime::DestroyPending() {
    // Destruction may destroy more (an OnDestroy that removes a partner); loop until calm.
    // The two lists trade places and keep their room, so a destruction allocates nothing.
    while (!toDestroy_.empty()) {
        // Objects destroyed by callbacks land in the other, now empty list. The list being walked
        // doesn't grow, and the outer loop picks up the new ones.
        destroying_.swap(toDestroy_);
        for (Object* o : destroying_) {
            DestroyNow(o);
        }
        destroying_.clear();
    }
}

void Runtime::DestroyNow(Object* object) {
    // An ancestor destroyed earlier in the batch took this one along.
    if (object->parent_ == nullptr) {
        return;
    }
    // Hidden first (OnDisable, sequences stopped), then OnDestroy, then gone.
    object->RefreshActive();
    std::vector<Component*> woken;
    std::function<void(Object&)> collect = [&](Object& o) {
        for (size_t i = 0; i < o.componentCount(); ++i) {
            Component* c = o.component(i);
            // The whole subtree is marked and gathered before the first OnDestroy runs, parents
            // ahead of children. Components that never awoke are marked but get no OnDestroy.
            c->destroyed_ = true;
            if (c->awoken_) {
                woken.push_back(c);
            }
        }
        for (size_t i = 0; i < o.childCount(); ++i) {
            collect(*o.child(i));
        }
    };
    collect(*object);
    for (Component* c : woken) {
        c->OnDestroy();
    }
    std::unique_ptr<Object> owned = object->DetachFromParent();
    owned.reset();
}

void Runtime::DontDestroyOnLoad(Object* object) {
    if (object == nullptr) {
        return;
    }
    Object* root = object;
    // Climbs to the top-level ancestor: given Level in Shell/Screens/Level, it moves all of Shell.
    while (root->parent_ != nullptr && !root->parent_->isSceneRoot_) {
        root = root->parent_;
    }
    if (root->parent_ == keptRoot_.get()) {
        return;
    }
    std::unique_ptr<Object> owned = root->DetachFromParent();
    keptRoot_->AttachChild(std::move(owned));
}

Object* Runtime::FindObject(std::string_view path) const {
    // A path that resolves to the root itself counts as no match, so callers don't receive the
    // hidden roots.
    if (Object* found = sceneRoot_->Find(path); found != nullptr && found != sceneRoot_.get()) {
        return found;
    }
    if (Object* found = keptRoot_->Find(path); found != nullptr && found != keptRoot_.get()) {
        return found;
    }
    return nullptr;
}

std::vector<Object*> Runtime::FindObjectsWithTag(std::string_view tag) const {
    std::vector<Object*> found;
    std::function<void(Object&)> walk = [&](Object& o) {
        if (!o.activeInHierarchy()) {
            // An inactive object ends the walk for its whole subtree.
            return;
        }
        if (!o.isSceneRoot_ && o.tag() == tag) {
            found.push_back(&o);
        }
        for (size_t i = 0; i < o.childCount(); ++i) {
            walk(*o.child(i));
        }
    };
    walk(*sceneRoot_);
    walk(*keptRoot_);
    return found;
}

// --- Scenes -------------------------------------------------------------------------------------

bool Runtime::LoadSceneNow(std::string_view name, std::string* error) {
    if (inFrame_) {
        // True means only that the request was queued. A later failure is logged by Step and
        // doesn't reach this caller's error string.
        RequestScene(name);
        return true;
    }
    SceneFile file = ReadSceneFile(assets_->root(), name);
    if (!file.ok()) {
        if (error != nullptr) {
            *error = file.ErrorText();
        }
        return false;
    }
    // Reading and building both finish before anything is replaced, so on failure the old scene
    // stays active.
    BuiltObjects built = BuildScene(*this, file);
    if (!built.ok()) {
        if (error != nullptr) {
            *error = built.ErrorText();
        }
        return false;
    }
    ActivateScene(std::string(name), std::move(built.holder));
    return true;
}

void Runtime::RequestScene(std::string_view name) {
    // One request is held at a time, and a later one overwrites it.
    requestedScene_ = std::string(name);
}

void Runtime::ActivateScene(std::string name, std::unique_ptr<Object> root) {
    ReplaceScene(std::move(name), std::move(root));
}

void Runtime::ReplaceScene(std::string name, std::unique_ptr<Object> holder) {
    ForEachSystem(&FrameSystem::SceneUnloading);
    // The old scene goes at once, with its callbacks, before the new one wakes. Pending
    // destructions inside it go with it.
    std::erase_if(toDestroy_, [&](Object* o) { return !o->IsChildOf(*keptRoot_); });
    for (size_t i = 0; i < sceneRoot_->childCount(); ++i) {
        sceneRoot_->child(i)->MarkDestroyed();  // so callbacks can't queue them again
    }
    // Loops until the root is empty, because an OnDestroy may add new objects to the old scene.
    // Those missed the marking pass above, so each is marked here.
    while (sceneRoot_->childCount() > 0) {
        Object* o = sceneRoot_->child(0);
        o->MarkDestroyed();
        DestroyNow(o);
    }
    std::erase_if(toDestroy_, [&](Object* o) { return !o->IsChildOf(*keptRoot_); });
    // The name changes after the teardown, so the old scene's callbacks still see the old one.
    sceneName_ = std::move(name);
    if (holder == nullptr) {
        // Without a holder the scene is left empty under its new name.
        return;
    }
    // Every object of the file exists before the first one wakes.
    while (holder->childCount() > 0) {
        std::unique_ptr<Object> root = holder->child(0)->DetachFromParent();
        sceneRoot_->AttachChild(std::move(root));
    }
    // The child count is read afresh on each turn, so top-level objects appended by a waking
    // component are visited too.
    for (size_t i = 0; i < sceneRoot_->childCount(); ++i) {
        sceneRoot_->child(i)->RefreshActive();
    }
}

}  // namespace platform
