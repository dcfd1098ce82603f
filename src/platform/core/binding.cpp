#include "platform/core/binding.h"

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace platform {

void Binding::Invoke(const Value& eventValue) const {
    if (target == nullptr || target->destroyed()) {
        return;
    }
    const Value& value = passValue ? eventValue : argument;
    const bool hasArgument = !std::holds_alternative<std::monostate>(value);
    const Value args[] = {value};
    for (size_t i = 0; i < target->componentCount(); ++i) {
        Component& c = *target->component(i);
        if (!component.empty() && target->FindComponent(component) != &c) {
            continue;
        }
        if (c.classInfo().FindOperation(operation) == nullptr) {
            continue;
        }
        CallResult result =
            CallOperation(c, operation, std::span<const Value>(args, hasArgument ? 1 : 0));
        if (!result.ok()) {
            log::Error("binding to " + operation + " on " + target->Path() + ": " + result.error);
        }
    }
}

void InvokeAll(const std::vector<Binding>& bindings, const Value& eventValue) {
    for (const Binding& b : bindings) {
        b.Invoke(eventValue);
    }
}

bool CheckBinding(const Binding& binding, std::string& reason) {
    if (binding.target == nullptr) {
        reason = "the binding has no target";
        return false;
    }
    for (size_t i = 0; i < binding.target->componentCount(); ++i) {
        const Component& c = *binding.target->component(i);
        if (!binding.component.empty() && binding.target->FindComponent(binding.component) != &c) {
            continue;
        }
        if (c.classInfo().FindOperation(binding.operation) != nullptr) {
            return true;
        }
    }
    reason = "no component" +
             (binding.component.empty() ? std::string() : " " + binding.component) + " of \"" +
             binding.target->Path() + "\" has an operation \"" + binding.operation + "\"";
    return false;
}

void FieldTraits<Binding>::Load(Binding& out, const nlohmann::json& json, LoadContext& context) {
    if (!json.is_object() || !json.contains("target") || !json.contains("operation")) {
        context.Error("a binding is an object with a \"target\" and an \"operation\"");
        return;
    }
    for (const auto& [key, value] : json.items()) {
        PlaceScope place(context, key);
        if (key == "target") {
            FieldTraits<Object*>::Load(out.target, value, context);
        } else if (key == "operation") {
            FieldTraits<std::string>::Load(out.operation, value, context);
        } else if (key == "component") {
            FieldTraits<std::string>::Load(out.component, value, context);
        } else if (key == "argument") {
            FieldTraits<Value>::Load(out.argument, value, context);
        } else if (key == "passValue") {
            FieldTraits<bool>::Load(out.passValue, value, context);
        } else {
            context.Error("a binding has no property \"" + key + "\"");
        }
    }
    if (out.target != nullptr) {
        context.CheckBindingLater(out);
    }
}

std::string FieldTraits<Binding>::Format(const Binding& v) {
    std::string text = (v.target ? v.target->Path() : std::string("?")) + "." + v.operation;
    if (v.passValue) {
        text += "(value)";
    } else if (!std::holds_alternative<std::monostate>(v.argument)) {
        text += "(" + FormatValue(v.argument) + ")";
    }
    return text;
}

void FieldTraits<Binding>::Copy(Binding& t, const Binding& s, const CopyMap& map) {
    t = s;
    t.target = map.Map(s.target);
    FieldTraits<Value>::Copy(t.argument, s.argument, map);
}

}  // namespace platform
