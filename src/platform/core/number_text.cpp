#include "platform/core/number_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Floating-point std::to_chars / std::from_chars: libstdc++ has them, the libc++ of the web
// build does not.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define HALVORN_FLOAT_CHARCONV 1
#else
#define HALVORN_FLOAT_CHARCONV 0
#endif

namespace platform {

namespace {

template <class T>
bool ReadsBackAs(const char* text, T v) {
    if constexpr (sizeof(T) == sizeof(float)) {
        return std::strtof(text, nullptr) == v;
    } else {
        return std::strtod(text, nullptr) == v;
    }
}

// The fewest significant digits that read back exactly, then the shorter of the plain and the
// scientific form with those digits (the plain one when they are as long), as std::to_chars does.
template <class T>
std::string ShortestByRoundTrip(T v) {
    if (std::isnan(v)) {
        return std::signbit(v) ? "-nan" : "nan";
    }
    if (std::isinf(v)) {
        return v < 0 ? "-inf" : "inf";
    }
    const std::string sign = std::signbit(v) ? "-" : "";
    if (v == 0) {
        return sign + "0";
    }
    constexpr int kMaxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    char buffer[64];
    int digits = 1;
    for (; digits < kMaxDigits; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(v));
        if (ReadsBackAs(buffer, v)) {
            break;
        }
    }
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(std::fabs(v)));
    // buffer is "d.ddde+XX" (or "de+XX" for one digit).
    const char* e = std::strchr(buffer, 'e');
    std::string mantissa;
    for (const char* c = buffer; c != e; ++c) {
        if (*c != '.') {
            mantissa += *c;
        }
    }
    const int exponent = std::atoi(e + 1);
    const int count = static_cast<int>(mantissa.size());

    std::string fixed;
    if (exponent >= count - 1) {
        // A whole number is written with all its digits, exactly (as std::to_chars does), not
        // with zeros after the shortest ones. (A huge one is cut short here, and loses to the
        // scientific form all the same.)
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(std::fabs(v)));
        fixed = buffer;
    } else if (exponent >= 0) {
        fixed = mantissa.substr(0, static_cast<size_t>(exponent) + 1) + "." +
                mantissa.substr(static_cast<size_t>(exponent) + 1);
    } else {
        fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
    }
    std::string scientific = mantissa.substr(0, 1);
    if (count > 1) {
        scientific += "." + mantissa.substr(1);
    }
    char power[16];
    std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += power;
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

#if HALVORN_FLOAT_CHARCONV
template <class T>
std::string ShortestByCharconv(T v) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : ShortestByRoundTrip(v);
}
#endif

}  // namespace

std::string ShortestTextByRoundTrip(double v) {
    return ShortestByRoundTrip(v);
}

std::string ShortestTextByRoundTrip(float v) {
    return ShortestByRoundTrip(v);
}

std::optional<double> ReadNumberByStrtod(std::string_view text) {
    // strtod reads more than std::from_chars does: leading spaces, a '+' sign and hexadecimal.
    if (text.empty() || text.front() == '+' ||
        text.find_first_of(" \t\n\v\f\rxXpP") != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE) {
        return std::nullopt;
    }
    return value;
}

#if HALVORN_FLOAT_CHARCONV

std::string ShortestText(double v) {
    return ShortestByCharconv(v);
}

std::string ShortestText(float v) {
    return ShortestByCharconv(v);
}

std::optional<double> ReadNumber(std::string_view text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

#else

std::string ShortestText(double v) {
    return ShortestByRoundTrip(v);
}

std::string ShortestText(float v) {
    return ShortestByRoundTrip(v);
}

std::optional<double> ReadNumber(std::string_view text) {
    return ReadNumberByStrtod(text);
}

#endif

}  // namespace platform
