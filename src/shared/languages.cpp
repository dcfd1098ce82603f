/*
 * Maps language codes to labels and back, and picks plural forms and date layouts. PluralFor and
 * DateText first pass the code through KnownCode, so an unknown code follows the English rules
 * throughout.
 */
#include "shared/languages.h"

#include <cstdio>

namespace Languages {

std::string_view KnownCode(std::string_view code) {
    if (code == kGerman || code == kFrench || code == kRomanian) {
        // Returns the caller's own view, not the constant, so the result lives no longer than the
        // text behind it; store a copy to keep it.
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
    // The sign is dropped, so -1 takes the same form as 1.
    const long long n = count < 0 ? -count : count;
    if (known == kFrench) {
        return n <= 1 ? PluralForm::One : PluralForm::Other;
    }
    if (n == 1) {
        return PluralForm::One;
    }
    if (known == kRomanian) {
        const long long rest = n % 100;
        // The last two digits decide: 119 leaves 19 and is Few, 120 leaves 20 and is Other. Zero
        // needs its own test because 100 also leaves 0 but is Other.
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
            break;
    }
    return "#other";
}

std::string DateText(std::string_view code, int year, int month, int day) {
    char text[32];
    const std::string_view known = KnownCode(code);
    if (known == kEnglish) {
        // Day and month are padded to two digits: 5 March 2026 becomes 03/05/2026 here and
        // 05/03/2026 in French.
        std::snprintf(text, sizeof text, "%02d/%02d/%04d", month, day, year);
    } else if (known == kFrench) {
        std::snprintf(text, sizeof text, "%02d/%02d/%04d", day, month, year);
    } else {
        std::snprintf(text, sizeof text, "%02d.%02d.%04d", day, month, year);
    }
    return text;
}

}  // namespace Languages
