/*
 * Carries a control's event to operations on a target object's components, and loads, checks,
 * formats and copies the bindings that describe this. Invoke and CheckBinding choose components by
 * the same rule, but Invoke passes over a component without the operation in silence, while
 * CheckBinding reports when none has it. In both, an argument holding std::monostate means a call
 * with no argument.
 */
#include "platform/core/binding.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"

namespace platform {

void Binding::Invoke(const Value& eventValue) const {
    // The destroyed flag is read through the pointer, so a target must stay in memory for as long
    // as a binding can be invoked.
    if (target == nullptr || target->destroyed()) {
        return;
    }
    // With passValue set, the stored argument is ignored: an event value of true is passed even if
    // argument holds "easy".
    const Value& value = passValue ? eventValue : argument;
    const bool hasArgument = !std::holds_alternative<std::monostate>(value);
    // The array has one element in either case; the span's length of 0 or 1 decides whether the
    // operation sees it.
    const Value args[] = {value};
    for (size_t i = 0; i < target->componentCount(); ++i) {
        Component& c = *target->component(i);
        // Comparing addresses lets through just the one component that FindComponent returns for
        // the name. An empty name lets every component through.
        if (!component.empty() && target->FindComponent(component) != &c) {
            continue;
        }
        if (c.classInfo().FindOperation(operation) == nullptr) {
            continue;
        }
        CallResult result =
            CallOperation(c, operation, std::span<const Value>(args, hasArgument ? 1 : 0));
        // A failed call is logged and the loop goes on, so the remaining components still get
        // theirs.
        if (!result.ok()) {
            log::Error("binding to " + operation + " on " + target->Path() + ": " + result.error);
        }
    }
}

void InvokeAll(const std::vector<Binding>& bindings, const Value& eventValue) {
    // The loop holds iterators into the vector, so an operation called from here must not add or
    // remove bindings in it.
    for (const Binding& b : bindings) {
        b.Invoke(eventValue);
    }
}

namespace {

// Whether the binding's argument suits the operation as a call would convert it. A binding that
// passes the control's value is checked only for taking at most one: the value comes later.
bool ArgumentSuits(const Binding& binding, const Component& c, const OperationInfo& op,
                   std::string& reason) {
    std::string why;
    if (binding.passValue) {
        // An operation without parameters passes this check as well, although the control will
        // hand it a value.
        if (op.parameterTypes.size() <= 1) {
            return true;
        }
        why = "it takes " + std::to_string(op.parameterTypes.size()) +
              " arguments, a control passes one";
    } else {
        const bool hasArgument = !std::holds_alternative<std::monostate>(binding.argument);
        // On refusal, accepts supplies the text in why that ends the message below.
        if (op.accepts(std::span<const Value>(&binding.argument, hasArgument ? 1 : 0), why)) {
            return true;
        }
    }
    reason = "\"" + binding.operation + "\" of " + std::string(c.typeName()) + " on \"" +
             binding.target->Path() + "\" cannot be called with " +
             (binding.passValue ? std::string("the control's value")
              : std::holds_alternative<std::monostate>(binding.argument)
                  ? std::string("no argument")
                  : "the argument " + FormatValue(binding.argument)) +
             ": " + why;
    return false;
}

}  // namespace

// Every chosen component that has the operation must accept the argument: one mismatch fails the
// binding even if an earlier component suited. The reason is written only on failure.
bool CheckBinding(const Binding& binding, std::string& reason) {
    if (binding.target == nullptr) {
        reason = "the binding has no target";
        return false;
    }
    bool found = false;
    for (size_t i = 0; i < binding.target->componentCount(); ++i) {
        const Component& c = *binding.target->component(i);
        if (!binding.component.empty() && binding.target->FindComponent(binding.component) != &c) {
            continue;
        }
        if (const OperationInfo* op = c.classInfo().FindOperation(binding.operation)) {
            if (!ArgumentSuits(binding, c, *op, reason)) {
                return false;
            }
            found = true;
        }
    }
    if (found) {
        return true;
    }
    // For component "Menu" and path "Shell" this reads: no component Menu of "Shell" has an
    // operation "StartGame". Without a component name, the word after "component" is simply left
    // out.
    reason = "no component" +
             (binding.component.empty() ? std::string() : " " + binding.component) + " of \"" +
             binding.target->Path() + "\" has an operation \"" + binding.operation + "\"";
    return false;
}

void FieldTraits<Binding>::Load(Binding& out, const nlohmann::json& json, LoadContext& context) {
    // Both keys are required; when one is missing, out is left as it was.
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
            // Reading goes on after an unknown key, so one load can report several mistakes.
            context.Error("a binding has no property \"" + key + "\"");
        }
    }
    // A binding whose target is still null at this point is not handed over for checking.
    if (out.target != nullptr) {
        context.CheckBindingLater(out);
    }
}

// Gives "Shell.StartGame(value)" when the control's value is passed, and "?.StartGame" with
// neither target nor argument. The component filter does not appear in the text.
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
    // The plain assignment left target pointing at the source's object; the map supplies the one
    // that belongs to the copy.
    t.target = map.Map(s.target);
    FieldTraits<Value>::Copy(t.argument, s.argument, map);
}

}  // namespace platform
