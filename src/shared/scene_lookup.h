#pragma once

// Finding a scene's one service component when a reference is left empty: the screens that ship
// as templates cannot name objects outside themselves, so they look their partners up instead.

#include <functional>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/runtime.h"

namespace SceneLookup {

// The first component, in hierarchy order, shown or hidden, that matches.
platform::Component* Find(platform::Runtime& runtime,
                          const std::function<bool(const platform::Component&)>& matches);

template <class T>
T* FindInScene(platform::Runtime& runtime) {
    return static_cast<T*>(
        Find(runtime, [](const platform::Component& c) { return dynamic_cast<const T*>(&c); }));
}

// By class name, for a partner whose class lives in a subsystem above this one.
inline platform::Object* FindObjectWith(platform::Runtime& runtime, std::string_view typeName) {
    platform::Component* found = Find(
        runtime, [typeName](const platform::Component& c) { return c.typeName() == typeName; });
    return found != nullptr ? &found->object() : nullptr;
}

}  // namespace SceneLookup
