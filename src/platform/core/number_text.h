#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Numbers as text, the way std::to_chars and std::from_chars write and read them, also where the
// standard library has no floating-point forms of those.

// The shortest text that reads back as exactly v: "0.1", "100", "1e+20", "-0", "inf", "nan".
std::string ShortestText(double v);
std::string ShortestText(float v);

// The whole of text as a number ("2", "-0.5", "1e3"); nothing when anything else is there,
// leading spaces and a '+' sign included, or when it is too large for a double.
std::optional<double> ReadNumber(std::string_view text);

// The same without std::to_chars and std::from_chars: the forms used where those are missing.
std::string ShortestTextByRoundTrip(double v);
std::string ShortestTextByRoundTrip(float v);
std::optional<double> ReadNumberByStrtod(std::string_view text);

}  // namespace platform
