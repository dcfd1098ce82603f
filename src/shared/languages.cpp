/*
 * Maps language codes, list labels, counts and calendar days to the forms the four interface
 * languages use, in functions that keep no state. Plural and date rules are chosen on the result
 * of KnownCode, so an unknown code gets the English rule instead of failing. ShownDate takes a
 * stored day apart with ThreeNumbers, tests the parts with IsDay and passes them to DateText,
 * which puts them in the language's order.
 */
#include "shared/languages.h"

#include <array>
#include <cstdio>
#include <optional>

namespace Languages {

std::string_view KnownCode(std::string_view code) {
    if (code == kGerman || code == kFrench || code == kRomanian) {
        // This is the caller's own view, valid only as long as the text behind it; the fallback
        // below views a constant.
        return code;
    }
    return kEnglish;
}

std::string_view LabelForCode(std::string_view code) {
    if (code == kRomanian) {
        return kRomanianLabel;
    }
    if (code == kFrench) {
        return kFrenchLabel;
    }
    if (code == kGerman) {
        return kGermanLabel;
    }
    return kEnglishLabel;
}

std::string_view CodeForLabel(std::string_view label) {
    if (label == kRomanianLabel) {
        return kRomanian;
    }
    if (label == kGermanLabel) {
        return kGerman;
    }
    if (label == kFrenchLabel) {
        return kFrench;
    }
    return kEnglish;
}

PluralForm PluralFor(std::string_view code, long long count) {
    const std::string_view known = KnownCode(code);
    // The sign is dropped first, so -1 takes the same form as 1.
    const long long n = count < 0 ? -count : count;
    if (known == kFrench) {
        return n <= 1 ? PluralForm::One : PluralForm::Other;
    }
    if (n == 1) {
        return PluralForm::One;
    }
    if (known == kRomanian) {
        const long long rest = n % 100;
        // A bare 1 has already returned, so 101, which leaves 1, is Few. 100 leaves 0 and is
        // Other, which is why a count of 0 needs its own test.
        return n == 0 || (rest >= 1 && rest <= 19) ? PluralForm::Few : PluralForm::Other;
    }
    return PluralForm::Other;
}

std::string_view PluralSuffix(PluralForm form) {
    switch (form) {
        case PluralForm::One:
            return "#one";
        case PluralForm::Few:
            return "#few";
        case PluralForm::Other:
            // Leaves the switch for the return below, which also gives a value outside the enum a
            // suffix.
            break;
    }
    return "#other";
}

std::string DateText(std::string_view code, int year, int month, int day) {
    char text[32];
    const std::string_view known = KnownCode(code);
    if (known == kEnglish) {
        std::snprintf(text, sizeof text, "%02d/%02d/%04d", month, day, year);
    } else if (known == kFrench) {
        std::snprintf(text, sizeof text, "%02d/%02d/%04d", day, month, year);
    } else {
        std::snprintf(text, sizeof text, "%02d.%02d.%04d", day, month, year);
    }
    return text;
}

std::string DateStamp(int year, int month, int day) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

namespace {

// Three numbers of the given widths, parted by one separator character, and nothing else.
std::optional<std::array<int, 3>> ThreeNumbers(std::string_view text, char separator,
                                               std::array<size_t, 3> widths) {
    std::array<int, 3> numbers{};
    size_t at = 0;
    for (size_t i = 0; i < 3; ++i) {
        if (i > 0) {
            if (at >= text.size() || text[at] != separator) {
                return std::nullopt;
            }
            ++at;
        }
        // The cursor never passes the end of the text, so this subtraction cannot wrap, and the
        // digit loop needs no bounds check of its own.
        if (text.size() - at < widths[i]) {
            return std::nullopt;
        }
        int value = 0;
        for (size_t k = 0; k < widths[i]; ++k, ++at) {
            if (text[at] < '0' || text[at] > '9') {
                return std::nullopt;
            }
            value = value * 10 + (text[at] - '0');
        }
        numbers[i] = value;
    }
    // Leftover characters reject the whole text: 2026-12-234 is not read as the 23rd.
    if (at != text.size()) {
        return std::nullopt;
    }
    return numbers;
}

// Checks ranges only, with 31 as the limit for every month; that is enough to rule out a reading
// whose month is above 12.
bool IsDay(int month, int day) {
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

}  // namespace

std::string ShownDate(std::string_view code, std::string_view stored) {
    if (auto ymd = ThreeNumbers(stored, '-', {4, 2, 2}); ymd && IsDay((*ymd)[1], (*ymd)[2])) {
        return DateText(code, (*ymd)[0], (*ymd)[1], (*ymd)[2]);
    }
    if (auto dmy = ThreeNumbers(stored, '.', {2, 2, 4}); dmy && IsDay((*dmy)[1], (*dmy)[0])) {
        return DateText(code, (*dmy)[2], (*dmy)[1], (*dmy)[0]);
    }
    if (auto parts = ThreeNumbers(stored, '/', {2, 2, 4})) {
        const auto [first, second, year] = *parts;
        // Month first (English) or day first (French): only one reading may be a day, or both
        // readings the same day.
        const bool monthFirst = IsDay(first, second);
        const bool dayFirst = IsDay(second, first);
        if (monthFirst && (!dayFirst || first == second)) {
            return DateText(code, year, first, second);
        }
        // 23/12/2026 arrives here because 23 is no month. 01/02/2026 passes neither test and falls
        // through to the unchanged text.
        if (dayFirst && !monthFirst) {
            return DateText(code, year, second, first);
        }
    }
    return std::string(stored);
}

}  // namespace Languages
