#pragma once

#include <string>
#include <vector>

#include "platform/core/reflection.h"
#include "platform/core/value.h"

namespace platform {

// A control event bound to an operation of an object, as a scene file writes it:
//   { "target": "Shell", "operation": "StartGame", "argument": "easy" }
// "component" limits the call to one component class of the target; "passValue": true hands the
// event's own value (a toggle's yes/no, a slider's float) instead of the argument.
struct Binding {
    Object* target = nullptr;
    std::string component;
    std::string operation;
    Value argument;
    bool passValue = false;

    // Calls the operation on the target's components that have it. A hidden target still gets
    // the call (as a control's listener would), but cannot start a sequence.
    void Invoke(const Value& eventValue = {}) const;
};

void InvokeAll(const std::vector<Binding>& bindings, const Value& eventValue = {});

template <>
struct FieldTraits<Binding> {
    static const char* Name() { return "binding"; }
    static void Load(Binding& out, const nlohmann::json& json, LoadContext& context);
    static std::string Format(const Binding& v);
    static void Copy(Binding& t, const Binding& s, const CopyMap& map);
};

// Whether the binding's target has a component with the operation; the reason when not.
bool CheckBinding(const Binding& binding, std::string& reason);

}  // namespace platform
