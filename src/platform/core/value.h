#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace platform {

class Object;
class Component;
class Asset;

// The argument of a message, a control binding or a console call: nothing, a yes/no, a whole
// number, a float, a text, a scene object, a component or a named asset (picture, sound clip...).
using Value =
    std::variant<std::monostate, bool, int, float, std::string, Object*, Component*, const Asset*>;

// Short names of the alternatives, for error messages ("expected int, got text").
const char* ValueKindName(const Value& value);

// How the automation console and error messages write a value: numbers in decimal, yes/no as
// true/false, objects as their path, assets by name.
std::string FormatValue(const Value& value);

}  // namespace platform
