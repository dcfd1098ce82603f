#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"

namespace platform {

class Preferences;
class Runtime;

// A part of the platform that takes its turn in every frame (input, layout and animation,
// drawing, audio). Each phase is optional.
class FrameSystem {
  public:
    virtual ~FrameSystem() = default;
    virtual void BeginFrame(Runtime&) {}  // before any component runs: input
    virtual void LateUpdate(Runtime&) {}  // after components and sequences: animation, layout
    // Draws the frame; a headless run may skip frames nobody looks at.
    virtual void Draw(Runtime&) {}
    virtual void EndFrame(Runtime&) {}  // after end-of-frame sequences
    // The scene is about to be replaced; drop anything that points into it.
    virtual void SceneUnloading(Runtime&) {}
    // Whether the system has work in the very next frame (an animation playing, a finger down).
    virtual bool WantsNextFrame(const Runtime&) const { return false; }
};

// A part of the platform that keeps state per runtime (the background scene loader, the share
// sheet's record). Made on first use by Runtime::Service, destroyed with the runtime after its
// objects, so a service may outlive every component that used it but never the runtime.
class RuntimeService {
  public:
    virtual ~RuntimeService() = default;
};

struct RuntimeOptions {
    std::filesystem::path assetRoot;  // the folder with scenes/, templates/ and the other assets
    uint64_t seed = 0;                // the shared random source
    uint64_t clockStartMs = 0;        // the millisecond tick count at the first frame
};

// The frame loop and everything that lives in it: the active scene, objects kept across scene
// changes, the clocks, the assets, the shared random source and the preference store.
//
// One frame, in order (docs/runtime.md):
//  1. clocks advance;                       5. sequences due (next frame, seconds) resume;
//  2. systems' BeginFrame (input);          6. systems' LateUpdate (animation, layout);
//  3. Start of components enabled since     7. destruction of objects destroyed this frame, then
//     the previous frame;                      a requested scene change;
//  4. Update of every active component;     8. drawing;  9. end-of-frame sequences resume.
class Runtime {
  public:
    Runtime(const ClassRegistry& classes, RuntimeOptions options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    const ClassRegistry& classes() const { return classes_; }
    Assets& assets() { return *assets_; }
    Random& random() { return random_; }
    // A generator seeded from the millisecond tick count, as code that wants its own source does.
    Random NewClockSeededRandom() const { return Random(TickCountMs()); }
    uint64_t TickCountMs() const;

    Preferences& prefs();
    void SetPreferences(Preferences* prefs) { prefs_ = prefs; }

    const Time& time() const { return time_; }
    void SetTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }

    // The runtime's one T (a RuntimeService constructed from Runtime&), made on first use.
    template <class T>
    T& Service();

    // --- Frame loop ------------------------------------------------------------------------------
    // Runs one frame that lasts this many unscaled seconds. The clocks add up in double precision,
    // so a fixed step of 1/60 s reaches one second after exactly 60 frames.
    void Step(double unscaledSeconds);
    void AddSystem(FrameSystem* system);
    void RemoveSystem(FrameSystem* system);
    // Where in the frame we are; sequences waiting for the end of the frame resume after drawing.
    bool inFrame() const { return inFrame_; }
    // Whether a sequence waits for the end of the frame (a screen capture needs that frame drawn).
    bool HasEndOfFrameWaiters() const;
    // How long, in unscaled seconds, the next frame may wait without the game missing anything:
    // 0 while a component updates every frame, one is about to start, a sequence waits for the
    // next frame, a scene change or a destruction is pending or a frame system has work; else
    // until the nearest timed wait ends; infinity when nothing happens until an event arrives.
    double SecondsUntilDue() const;
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // --- Scenes ----------------------------------------------------------------------------------
    // Replaces the active scene at once: destroys its objects (kept ones survive) and builds the
    // named scene from assets/scenes/NAME.json. Outside a frame only; inside one use RequestScene.
    bool LoadSceneNow(std::string_view name, std::string* error = nullptr);
    // Replaces the active scene at the end of this frame's updates (with the destruction of
    // objects), or of the next frame's when asked between frames.
    void RequestScene(std::string_view name);
    // Replaces the active scene with objects already built (the background loader does this).
    void ActivateScene(std::string name, std::unique_ptr<Object> root);
    const std::string& sceneName() const { return sceneName_; }
    Object& sceneRoot() { return *sceneRoot_; }
    Object& keptRoot() { return *keptRoot_; }

    // --- Objects ---------------------------------------------------------------------------------
    Object* CreateObject(std::string name, Object* parent = nullptr);
    // A deep copy of an object (a template's root or any scene object): objects, components and
    // their fields; references inside the original point into the copy. Placed under parent (the
    // scene root when null), at its own local position.
    Object* Instantiate(const Object& original, Object* parent = nullptr);
    // Takes effect at the end of the current frame (or of the next one, outside a frame).
    void Destroy(Object* object);
    // Moves a root object of the scene so that it survives scene changes.
    void DontDestroyOnLoad(Object* object);
    // A path from the scene root ("Shell/Screens/Level"), then among the kept objects.
    Object* FindObject(std::string_view path) const;
    // The shown objects with that tag, in hierarchy order.
    std::vector<Object*> FindObjectsWithTag(std::string_view tag) const;

  private:
    friend class Object;
    friend class Component;

    struct Slots {
        std::vector<Component*> items;
        bool dirty = false;
    };
    void ListAdd(Slots& slots, Component* c, int Component::*slot);
    void ListRemove(Slots& slots, Component* c, int Component::*slot);
    void ListCompact(Slots& slots, int Component::*slot);

    void OnComponentActive(Component& c);
    void OnComponentInactive(Component& c);
    void OnComponentHasSequences(Component& c);
    void OnComponentGone(Component& c);

    void ForEachSystem(void (FrameSystem::*phase)(Runtime&));
    void RunStarts();
    void RunUpdates();
    void ResumeSequences(WaitKind phase);
    void DestroyPending();
    void DestroyNow(Object* object);
    void ReplaceScene(std::string name, std::unique_ptr<Object> root);

    const ClassRegistry& classes_;
    RuntimeOptions options_;
    std::unique_ptr<Assets> assets_;
    Random random_;
    Preferences* prefs_ = nullptr;
    std::unique_ptr<Preferences> ownPrefs_;
    Time time_;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    std::vector<FrameSystem*> systems_;

    std::string sceneName_;
    std::unique_ptr<Object> sceneRoot_;
    std::unique_ptr<Object> keptRoot_;
    std::string requestedScene_;

    std::vector<std::pair<std::type_index, std::unique_ptr<RuntimeService>>> services_;

    Slots starting_;
    Slots updating_;
    Slots sequencing_;
    std::vector<Object*> toDestroy_;
    std::vector<Object*> destroying_;  // the ones being destroyed now
    CopyMap copyMap_;                  // Instantiate's, kept for its room
};

template <class T>
T& Runtime::Service() {
    static_assert(std::is_base_of_v<RuntimeService, T>);
    for (auto& [type, service] : services_) {
        if (type == typeid(T)) {
            return static_cast<T&>(*service);
        }
    }
    auto made = std::make_unique<T>(*this);
    T& raw = *made;
    services_.emplace_back(typeid(T), std::move(made));
    return raw;
}

}  // namespace platform
