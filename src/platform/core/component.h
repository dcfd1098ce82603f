#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/sequence.h"
#include "platform/core/value.h"

namespace platform {

class Object;
class Runtime;
struct ClassInfo;
template <class T>
class ClassBuilder;

// Declares a component class to the reflection. Put it first in the class body and define
// `void Class::Describe(platform::ClassBuilder<Class>& c)` in the class's source file, listing its
// fields, operations and timed sequences by name.
#define PLATFORM_COMPONENT(Class)                         \
  public:                                                 \
    static constexpr std::string_view kTypeName = #Class; \
    static void Describe(::platform::ClassBuilder<Class>& c)

// A behaviour component, attached to one scene object.
//
// Lifecycle, in the order the runtime calls it (docs/runtime.md has the whole contract):
// - Awake: once, when the object is first shown in the hierarchy (at once for an object that is
//   created shown). Siblings on the same object exist, but may not be awake yet; objects of the
//   same scene file all exist, with their fields set.
// - OnEnable: each time the component becomes active: its object shown in the hierarchy and the
//   component enabled. Follows Awake directly the first time.
// - Start: once, at the beginning of the first frame after the component was first enabled,
//   before any Update of that frame. Every object of the component's scene exists by then.
// - Update: once per frame while active. Classes without an Update cost nothing per frame.
// - OnDisable: each time it stops being active; every pending timed sequence of it is stopped
//   for good just after.
// - OnDestroy: once, at the end of the frame in which its object was destroyed (only if it ever
//   woke).
// Parents are called before their children in every step.
class Component {
  public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& object() const { return *object_; }
    Runtime& runtime() const;
    const ClassInfo& classInfo() const { return *class_; }
    std::string_view typeName() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object shown in the hierarchy.
    bool isActiveAndEnabled() const { return active_; }

    // --- Timed sequences -------------------------------------------------------------------------
    // Takes ownership of a sequence and runs it at once up to its first wait. Returns an id for
    // StopSequence, or 0 when it could not start (the object is hidden) or finished at once.
    uint64_t StartSequence(Sequence sequence, std::string_view name = {});
    // Starts one of the class's declared sequences by name, with at most one argument.
    bool StartSequence(std::string_view name, const Value& argument = {});
    void StopSequence(uint64_t id);
    void StopAllSequences();
    size_t PendingSequenceCount() const;

    // Lifecycle hooks; overrides stay public so the registry can tell which classes update.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  protected:
    Component() = default;

  private:
    friend class Object;
    friend class Runtime;
    friend class ClassRegistry;
    friend class SceneBuilder;

    struct Running {
        Sequence::Handle handle;
        std::string_view name;  // a declared name (static storage) or empty
        uint64_t id;
    };

    // Resumes the sequences due in this phase; returns whether any remain.
    bool ResumeDue(WaitKind phase, uint64_t frame, double gameTime, double realTime);
    void Compact();
    void RefreshActive();

    Object* object_ = nullptr;
    const ClassInfo* class_ = nullptr;
    bool enabled_ = true;
    bool active_ = false;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    int updateSlot_ = -1;    // index in the runtime's list of components to update
    int startSlot_ = -1;     // index in the runtime's list of components to start
    int sequenceSlot_ = -1;  // index in the runtime's list of components with sequences
    std::vector<Running> sequences_;
};

}  // namespace platform
