#pragma once

// Names for the cases of parameterised suites that read as words and stay the same from run to
// run (the default prints a case's raw bytes).

#include <cctype>
#include <string>
#include <string_view>

namespace testsupport {

// "a tie keeps both" -> "ATieKeepsBoth"; "-50" -> "Minus50". Only letters and digits remain.
inline std::string CaseName(std::string_view words) {
    std::string name;
    bool startWord = true;
    for (const char c : words) {
        if (c == '-' && name.empty()) {
            name += "Minus";
        } else if (std::isalnum(static_cast<unsigned char>(c))) {
            name += startWord ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            startWord = false;
        } else {
            startWord = true;
        }
    }
    return name;
}

}  // namespace testsupport
