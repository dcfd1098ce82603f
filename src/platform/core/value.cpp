/*
 * Describes a Value as text in two ways: the name of its alternative, chosen by the variant's
 * index, and its contents, written by a visitor.
 */
#include "platform/core/value.h"

#include "platform/core/assets.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"

namespace platform {

const char* ValueKindName(const Value& value) {
    // The numbers follow the order of the alternatives in Value, so a change of order there needs
    // the same change here.
    switch (value.index()) {
        case 0:
            return "nothing";
        case 1:
            return "bool";
        case 2:
            return "int";
        case 3:
            return "float";
        case 4:
            return "text";
        case 5:
            return "object";
        case 6:
            return "component";
        default:
            return "asset";
    }
}

std::string FormatValue(const Value& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return ""; }
        // A new pointer alternative needs its own overload, or it would convert to bool and print
        // here.
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(float v) const { return FieldTraits<float>::Format(v); }
        std::string operator()(const std::string& v) const { return v; }
        // A null object prints as empty text, just like a Value holding nothing.
        std::string operator()(Object* v) const { return v ? v->Path() : ""; }
        std::string operator()(Component* v) const { return detail::FormatComponent(v); }
        std::string operator()(const Asset* v) const { return v ? v->name() : ""; }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace platform
