/*
 * Implements the scene tree's nodes: who owns whom, what is shown, where things stand and which
 * components they carry. A node holds its children and components by unique_ptr and points back to
 * its parent, so moving a node hands its ownership from one child list to another. Changes spread
 * two ways: visibility, transform versions and destruction marks run down the subtree, while
 * layout marks climb to the ancestors. Component lookups are remembered per object, and that
 * memory must be emptied when the component list changes.
 */
#include "platform/core/object.h"

#include <algorithm>
#include <charconv>

#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"

namespace platform {

Object::Object(Runtime& runtime, std::string name) : runtime_(&runtime), name_(std::move(name)) {}

Object::~Object() {
    // Children first, then components in reverse order of adding.
    children_.clear();
    while (!components_.empty()) {
        lookups_ = {};  // a component's destructor may still look up its siblings
        components_.pop_back();
    }
    lookups_ = {};
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    MarkLayoutStaleAround();
    RefreshActive();
}

// Recomputes the effective visibility from this object's own flag and its parent's effective one.
// When the result is unchanged the subtree is not visited, since nothing the children inherit has
// changed: setting an object active under a hidden parent stops here.
void Object::RefreshActive() {
    const bool parentActive = parent_ != nullptr && parent_->activeInHierarchy_;
    const bool shouldBeActive =
        isSceneRoot_ ? activeSelf_ : (activeSelf_ && parentActive && !destroyed_);
    if (shouldBeActive == activeInHierarchy_) {
        return;
    }
    activeInHierarchy_ = shouldBeActive;
    // Callbacks may add or move children: walk a snapshot and let each child check its own state.
    for (size_t i = 0; i < components_.size(); ++i) {
        components_[i]->RefreshActive();
        if (activeInHierarchy_ != shouldBeActive) {
            return;  // a callback flipped this object again; that call finished the job
        }
    }
    std::vector<Object*> snapshot;
    snapshot.reserve(children_.size());
    for (const auto& c : children_) {
        snapshot.push_back(c.get());
    }
    for (Object* child : snapshot) {
        // A child that a callback moved elsewhere is skipped; SetParent has refreshed it under its
        // new parent.
        if (child->parent_ == this) {
            child->RefreshActive();
        }
    }
}

Object* Object::parent() const {
    return (parent_ != nullptr && !parent_->isSceneRoot_) ? parent_ : nullptr;
}

Object* Object::child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

int Object::siblingIndex() const {
    if (parent_ == nullptr) {
        return 0;
    }
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

// Resolves one segment per turn. Empty segments and "." are skipped, so "/A//B" equals "A/B" and
// an empty path gives this object. ".." can step onto the invisible root, and from there down to
// other root objects; one step further ends in null.
Object* Object::Find(std::string_view path) const {
    const Object* at = this;
    while (!path.empty() && at != nullptr) {
        const size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (segment.empty() || segment == ".") {
            continue;
        }
        if (segment == "..") {
            at = at->parent_;
            continue;
        }
        at = at->ChildNamed(segment);
    }
    return const_cast<Object*>(at);
}

// "Name" is the first child of that name, "Name#2" the third.
Object* Object::ChildNamed(std::string_view segment) const {
    std::string_view name = segment;
    size_t wanted = 0;
    if (const size_t hash = segment.rfind('#'); hash != std::string_view::npos) {
        const std::string_view digits = segment.substr(hash + 1);
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), wanted);
        if (ec == std::errc() && end == digits.data() + digits.size() && !digits.empty()) {
            name = segment.substr(0, hash);
        } else {
            // from_chars may have stored leading digits: "Tile#2a" leaves 2 here. The whole
            // segment is then the name, and without the reset its first two matches would be
            // passed over.
            wanted = 0;
        }
    }
    for (const auto& c : children_) {
        // The countdown runs only on a name match, because && skips it otherwise. With wanted at
        // 2, two matches bring it to 0 and the third is returned.
        if (c->name_ == name && wanted-- == 0) {
            return c.get();
        }
    }
    return nullptr;
}

std::string Object::PathSegment() const {
    size_t earlier = 0;
    if (parent_ != nullptr) {
        for (const auto& c : parent_->children_) {
            if (c.get() == this) {
                break;
            }
            earlier += c->name_ == name_ ? 1 : 0;
        }
    }
    return earlier == 0 ? name_ : name_ + "#" + std::to_string(earlier);
}

std::string Object::Path() const {
    if (isSceneRoot_) {
        return "";
    }
    std::string path = PathSegment();
    for (const Object* p = parent_; p != nullptr && !p->isSceneRoot_; p = p->parent_) {
        path = p->PathSegment() + "/" + path;
    }
    return path;
}

// Strict, at any depth: an object is not its own child, so SetParent tests for itself separately.
bool Object::IsChildOf(const Object& ancestor) const {
    for (const Object* p = parent_; p != nullptr; p = p->parent_) {
        if (p == &ancestor) {
            return true;
        }
    }
    return false;
}

void Object::SetParent(Object* newParent, bool keepWorldPosition) {
    if (newParent == nullptr) {
        // The root of the scene this object belongs to (or of the kept objects).
        Object* root = parent_;
        while (root != nullptr && !root->isSceneRoot_) {
            root = root->parent_;
        }
        newParent = root != nullptr ? root : &runtime_->sceneRoot();
    }
    // Moving an object under itself or a descendant would make the ownership a cycle, so such a
    // call does nothing.
    if (newParent == parent_ || newParent == this || newParent->IsChildOf(*this)) {
        return;
    }
    // Taken before detaching, because WorldMatrix walks parent_, which is about to change.
    const Affine world = WorldMatrix();
    std::unique_ptr<Object> self = DetachFromParent();
    newParent->AttachChild(std::move(self));
    if (keepWorldPosition) {
        const Affine local = parent_->WorldMatrix().Inverse() * world;
        localPosition_.x = local.tx;
        localPosition_.y = local.ty;
        // Splits the matrix back into rotation and scale. The x scale is a length, never negative,
        // so a mirror shows up in the y scale: a = -1, d = 1 gives sx = 1, det = -1, sy = -1 and
        // 180 degrees, which compose to the same matrix. Skew, as from a rotated object under an
        // unevenly scaled parent, cannot be stored and is lost.
        const float sx = std::sqrt(local.a * local.a + local.b * local.b);
        const float det = local.a * local.d - local.b * local.c;
        const float sy = sx == 0 ? 0 : det / sx;
        localRotation_ = std::atan2(local.b, local.a) * 180.0f / 3.14159265358979f;
        localScale_.x = sx;
        localScale_.y = sy;
    }
    // Needed even when the local values are kept: the new parent alone can change the world matrix
    // of the whole subtree.
    TouchTransform();
    RefreshActive();
}

void Object::AttachChild(std::unique_ptr<Object> child, int index) {
    child->parent_ = this;
    Object* raw = child.get();
    if (index < 0 || index >= static_cast<int>(children_.size())) {
        children_.push_back(std::move(child));
    } else {
        children_.insert(children_.begin() + index, std::move(child));
    }
    // Marked only once parent_ is set, as the marks climb through it. Visibility is not refreshed
    // here; SetParent does that after attaching.
    raw->MarkLayoutStaleAround();
}

// Hands ownership to the caller, so dropping the result destroys the object and its subtree.
// Without a parent there is nothing to hand over and the result is null.
std::unique_ptr<Object> Object::DetachFromParent() {
    if (parent_ == nullptr) {
        return nullptr;
    }
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const auto& c) { return c.get() == this; });
    // Moved out before the erase, which then removes an empty pointer instead of deleting this
    // object.
    std::unique_ptr<Object> self = std::move(*it);
    siblings.erase(it);
    parent_->MarkLayoutStaleWithParent();
    parent_ = nullptr;
    return self;
}

void Object::SetLocalPosition(Vec3 position) {
    localPosition_ = position;
    MarkLayoutStaleWithParent();
    TouchTransform();
}
void Object::SetLaidOutPosition(Vec3 position) {
    localPosition_ = position;
    TouchTransform();
}
void Object::SetLocalScale(Vec3 scale) {
    localScale_ = scale;
    MarkLayoutStale();
    TouchTransform();
}
void Object::SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    MarkLayoutStale();
    TouchTransform();
}

// The climb stops at the first ancestor already marked, which keeps repeated marks cheap. It
// relies on a rule: when an ancestor has layoutStaleBelow_ set, those above it have it too.
// Clearing the flag higher up while it stays set lower down would keep later marks from reaching
// the top.
void Object::MarkLayoutStale() {
    layoutStale_ = true;
    for (Object* p = parent_; p != nullptr && !p->layoutStaleBelow_; p = p->parent_) {
        p->layoutStaleBelow_ = true;
    }
}

void Object::MarkLayoutStaleWithParent() {
    MarkLayoutStale();
    if (parent_ != nullptr) {
        parent_->MarkLayoutStale();
    }
}

void Object::MarkLayoutStaleAround() {
    MarkLayoutStaleWithParent();
    if (parent_ != nullptr && parent_->parent_ != nullptr) {
        parent_->parent_->MarkLayoutStale();
    }
}

// World matrices depend on the ancestors, so the whole subtree gets a new version. The counter is
// unsigned and may wrap: compare it for equality, not order.
void Object::TouchTransform() {
    ++transformVersion_;
    for (const auto& c : children_) {
        c->TouchTransform();
    }
}

Affine Object::LocalMatrix() const {
    return Affine::Compose(localPosition_.xy(), localRotation_, localScale_.xy());
}

// Computed afresh on each call by recursing up the parents. It stops below the invisible root,
// whose own transform does not enter the result.
Affine Object::WorldMatrix() const {
    if (parent_ == nullptr || parent_->isSceneRoot_) {
        return LocalMatrix();
    }
    return parent_->WorldMatrix() * LocalMatrix();
}

Vec3 Object::worldPosition() const {
    const Affine m = WorldMatrix();
    // z is the object's own local value; the ancestors' z is not added.
    return {m.tx, m.ty, localPosition_.z};
}

Component* Object::AddComponent(const ClassInfo& info) {
    if (!info.create) {
        log::Error("the component class " + info.name + " cannot be created by name");
        return nullptr;
    }
    std::unique_ptr<Component> component = info.create();
    // Owner and class are set after construction but before RefreshActive, so a component's
    // constructor cannot rely on them. The ClassInfo is kept by pointer and must outlive the
    // component.
    component->object_ = this;
    component->class_ = &info;
    Component* raw = component.get();
    AdoptComponent(std::move(component));
    // On a hidden object this waits: Object::RefreshActive reaches the component when the object
    // is shown.
    if (activeInHierarchy_) {
        raw->RefreshActive();
    }
    return raw;
}

void Object::AdoptComponent(std::unique_ptr<Component> component) {
    components_.push_back(std::move(component));
    // A remembered null, or an answer for a class that had no match, may be wrong now.
    lookups_ = {};
    MarkLayoutStaleWithParent();
}

Component* Object::AddComponentOfType(std::type_index type) {
    return AddComponent(ClassInfoFor(*runtime_, type));
}

// Walks each component's base classes, so a base name also finds a derived component. Adding order
// decides: an earlier derived component wins over a later exact match.
Component* Object::FindComponent(std::string_view typeName) const {
    for (const auto& c : components_) {
        for (const ClassInfo* info = &c->classInfo(); info != nullptr; info = info->base) {
            if (info->name == typeName) {
                return c.get();
            }
        }
    }
    return nullptr;
}

int Object::SendMessage(std::string_view operation, const Value& argument) {
    if (!activeInHierarchy_) {
        return 0;
    }
    // An empty argument means none: the operation is invoked with zero values, not with one empty
    // value.
    const bool hasArgument = !std::holds_alternative<std::monostate>(argument);
    const Value args[] = {argument};
    int received = 0;
    // A receiver may add components: index, don't iterate.
    for (size_t i = 0; i < components_.size(); ++i) {
        // The vector holds pointers, so this reference survives its growth. The size is read again
        // each turn, so components added by a receiver get the message too.
        Component& c = *components_[i];
        const OperationInfo* op = c.classInfo().FindOperation(operation);
        if (op == nullptr) {
            continue;
        }
        // Counted before the call, so a receiver whose operation fails is still included.
        ++received;
        CallResult result = op->invoke(c, std::span<const Value>(args, hasArgument ? 1 : 0));
        if (!result.ok()) {
            log::Error("message " + std::string(operation) + " to " + std::string(c.typeName()) +
                       " on " + Path() + ": " + result.error);
        }
    }
    return received;
}

// Each level applies its own visibility test: a hidden object is passed over while a shown
// ancestor still receives. The next parent is read after the receivers have run, so a move made by
// one of them changes the route.
int Object::SendMessageUpwards(std::string_view operation, const Value& argument) {
    int received = 0;
    for (Object* o = this; o != nullptr; o = o->parent()) {
        received += o->SendMessage(operation, argument);
    }
    return received;
}

// Sets flags only; nothing is freed or hidden here. RefreshActive counts a marked object as
// inactive when it next runs.
void Object::MarkDestroyed() {
    destroyed_ = true;
    for (const auto& c : children_) {
        c->MarkDestroyed();
    }
}

}  // namespace platform
