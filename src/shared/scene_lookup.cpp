/*
 * Searches the scene tree depth first from the root and returns the first component that a
 * caller's predicate accepts, or null when none does.
 */
#include "shared/scene_lookup.h"

namespace SceneLookup {

namespace {

platform::Component* Walk(const platform::Object& object,
                          const std::function<bool(const platform::Component&)>& matches) {
    // An object's own components are tried before its children's, so a match on a parent wins over
    // one deeper down.
    for (size_t i = 0; i < object.componentCount(); ++i) {
        if (matches(*object.component(i))) {
            return object.component(i);
        }
    }
    for (size_t i = 0; i < object.childCount(); ++i) {
        if (platform::Component* found = Walk(*object.child(i), matches)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

platform::Component* Find(platform::Runtime& runtime,
                          const std::function<bool(const platform::Component&)>& matches) {
    return Walk(runtime.sceneRoot(), matches);
}

}  // namespace SceneLookup
