#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/value.h"

namespace platform {

class Runtime;
struct ClassInfo;

// A scene object: a node of the hierarchy with a name, a tag, a transform and components.
// Parents own their children; a scene owns its root objects through an invisible root.
class Object {
  public:
    Object(Runtime& runtime, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Runtime& runtime() const { return *runtime_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }

    // --- Shown and hidden ------------------------------------------------------------------------
    bool activeSelf() const { return activeSelf_; }
    // Shown itself and every ancestor shown, up to a scene's root.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // --- Hierarchy -------------------------------------------------------------------------------
    // The parent, or nullptr for a root object of a scene (the invisible root is not visible here).
    Object* parent() const;
    size_t childCount() const { return children_.size(); }
    Object* child(size_t index) const;
    int siblingIndex() const;
    // The descendant at a slash-separated path of names relative to this object ("Panel/Play").
    // Among children of the same name, "Tile" is the first and "Tile#1" the second.
    Object* Find(std::string_view path) const;
    // The slash-separated path of names from the scene root ("Shell/Screens/Level"), which Find
    // resolves back to this object: a child with an earlier sibling of its name gets "#N".
    std::string Path() const;
    // Moves the object under another parent (nullptr: the scene root). With keepWorldPosition
    // the object stays where it is on the screen; otherwise its local values are kept.
    void SetParent(Object* parent, bool keepWorldPosition = true);
    bool IsChildOf(const Object& ancestor) const;
    // Marked for destruction at the end of this frame.
    bool destroyed() const { return destroyed_; }

    // --- Transform (a flat scene: z only orders drawing) -----------------------------------------
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 position);
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 scale);
    float localRotation() const { return localRotation_; }  // degrees, counter-clockwise
    void SetLocalRotation(float degrees);
    Affine LocalMatrix() const;
    Affine WorldMatrix() const;
    Vec3 worldPosition() const;
    // Bumped on every transform change of this object; drawing and layout cache by it.
    uint32_t transformVersion() const { return transformVersion_; }

    // --- Layout marks ----------------------------------------------------------------------------
    // The interface lays out only what may have changed. An object is marked when something that
    // places it or its children changes: it is new, moved, turned or scaled, shown or hidden,
    // gains a component or a child, loses a child, or a component of it is enabled or disabled;
    // a move, a component and an enabling mark the parent too (whose layout group may place the
    // object), and a change of which children there are or are shown marks the grandparent as
    // well (which may fit the parent's height to its rows). Each ancestor of a marked object
    // knows that something below it is marked, so the layout walks only the marked paths and
    // clears what it walked. Code that changes what places an object by other means (a layout
    // component's setters) calls MarkLayoutStale.
    void MarkLayoutStale();
    bool layoutStale() const { return layoutStale_; }
    bool layoutStaleBelow() const { return layoutStaleBelow_; }
    // For the layout: this object's own place is done; whether anything below is still marked.
    void ClearLayoutStale() { layoutStale_ = false; }
    void SetLayoutStaleBelow(bool stale) { layoutStaleBelow_ = stale; }
    // For the layout: places the object as SetLocalPosition does, without marking it or its
    // parent (the layout is what placed it).
    void SetLaidOutPosition(Vec3 position);

    // --- Components ------------------------------------------------------------------------------
    // The first component that is a T (or derives from one). The last few classes asked for are
    // remembered, answer and all, so the passes that ask every object for the same classes each
    // frame (layout, drawing, hit-testing) cost a comparison, not a dynamic_cast per component.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeHidden = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* AddComponent();
    Component* AddComponent(const ClassInfo& info);
    Component* AddComponentOfType(std::type_index type);
    size_t componentCount() const { return components_.size(); }
    Component* component(size_t index) const { return components_[index].get(); }
    Component* FindComponent(std::string_view typeName) const;

    // --- Messages --------------------------------------------------------------------------------
    // Calls the operation of that name on every component of this object that has one, in
    // component order; a timed sequence of that name is started. Returns how many received it.
    // An object hidden in the hierarchy receives nothing; no receiver is not an error.
    int SendMessage(std::string_view operation, const Value& argument = {});
    // The same, on this object and then every ancestor, nearest first.
    int SendMessageUpwards(std::string_view operation, const Value& argument = {});

  private:
    Object* ChildNamed(std::string_view segment) const;
    std::string PathSegment() const;
    friend class Runtime;
    friend class SceneBuilder;

    void AttachChild(std::unique_ptr<Object> child, int index = -1);
    std::unique_ptr<Object> DetachFromParent();
    void RefreshActive();
    void TouchTransform();
    void MarkLayoutStaleWithParent();
    void MarkLayoutStaleAround();
    void MarkDestroyed();

    Runtime* runtime_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isSceneRoot_ = false;  // the invisible root of a scene or of kept objects
    bool destroyed_ = false;
    bool layoutStale_ = true;  // a new object has never been laid out
    bool layoutStaleBelow_ = false;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // GetComponent's memory: a class's key (the address of its LookupKey) and the answer, null
    // included. Components are only ever added, so adding one is the one thing that empties it.
    struct Lookup {
        const void* key = nullptr;
        void* found = nullptr;
    };
    template <class T>
    static constexpr char kLookupKey = 0;
    void AdoptComponent(std::unique_ptr<Component> component);
    mutable std::array<Lookup, 4> lookups_{};
    mutable uint8_t nextLookup_ = 0;
    Vec3 localPosition_;
    Vec3 localScale_{1, 1, 1};
    float localRotation_ = 0;
    uint32_t transformVersion_ = 0;
};

template <class T>
T* Object::GetComponent() const {
    const void* key = &kLookupKey<T>;
    for (const Lookup& lookup : lookups_) {
        if (lookup.key == key) {
            return static_cast<T*>(lookup.found);
        }
    }
    T* found = nullptr;
    for (const auto& c : components_) {
        if (auto* typed = dynamic_cast<T*>(c.get())) {
            found = typed;
            break;
        }
    }
    lookups_[nextLookup_] = {key, found};
    nextLookup_ = static_cast<uint8_t>((nextLookup_ + 1) % lookups_.size());
    return found;
}

template <class T>
std::vector<T*> Object::GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
        if (auto* typed = dynamic_cast<T*>(c.get())) {
            found.push_back(typed);
        }
    }
    return found;
}

template <class T>
T* Object::GetComponentInChildren(bool includeHidden) const {
    if (!includeHidden && !activeInHierarchy_) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (const auto& child : children_) {
        if (T* found = child->GetComponentInChildren<T>(includeHidden)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
T* Object::GetComponentInParent() const {
    for (const Object* o = this; o != nullptr; o = o->parent()) {
        if (T* found = o->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
T* Object::AddComponent() {
    return static_cast<T*>(AddComponentOfType(typeid(T)));
}

}  // namespace platform
