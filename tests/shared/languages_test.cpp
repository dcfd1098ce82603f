/*
 * Pins the language rules that need no runtime: code and label lookup, date writing and plural
 * choice. Each test feeds a table of inputs to free functions and compares the results, so a new
 * language means new rows here. Unknown codes behave as English throughout. Dates have two sides:
 * a stamp that is stored independent of language, and a shown form derived from it or from older
 * stored text.
 */
#include "shared/languages.h"

#include <gtest/gtest.h>

namespace {

TEST(Languages, CodesAndLabelsMapBothWays) {
    const std::pair<std::string_view, std::string_view> table[] = {
        {"de_DE", "Deutsch"}, {"en_US", "English"}, {"fr_FR", "Français"}, {"ro_RO", "Română"}};
    for (const auto& [code, label] : table) {
        EXPECT_EQ(Languages::LabelForCode(code), label);
        EXPECT_EQ(Languages::CodeForLabel(label), code);
        EXPECT_EQ(Languages::KnownCode(code), code);
    }
}

// The match is exact on the whole code: neither another case (de_de) nor the bare language (ro) is
// accepted, and a label passed as a code falls back too.
TEST(Languages, AnythingOutsideTheTableIsEnglish) {
    for (std::string_view other : {"", "es_ES", "Deutsch", "de_de", "ro"}) {
        EXPECT_EQ(Languages::KnownCode(other), "en_US") << other;
        EXPECT_EQ(Languages::LabelForCode(other), "English") << other;
    }
    // Labels are compared exactly: without the accent or in another case they are not French.
    for (std::string_view other : {"", "Francais", "français", "Romana", "deutsch", "ro_RO"}) {
        EXPECT_EQ(Languages::CodeForLabel(other), "en_US") << other;
    }
}

// Day 3 and month 1 differ, so swapping them would show: English puts the month first, French the
// day.
TEST(Languages, DatesAreWrittenTheLanguagesWay) {
    struct Case {
        const char* code;
        const char* expected;
    };
    for (const Case& c :
         {Case{"de_DE", "03.01.2027"}, Case{"en_US", "01/03/2027"}, Case{"fr_FR", "03/01/2027"},
          Case{"ro_RO", "03.01.2027"}, Case{"xx_XX", "01/03/2027"}}) {
        EXPECT_EQ(Languages::DateText(c.code, 2027, 1, 3), c.expected) << c.code;
    }
}

// Reading a stored day must not lose information: text is rewritten only if it can mean a single
// day, otherwise it comes back unchanged.
TEST(Languages, AStoredDayIsShownInTheCurrentLanguagesForm) {
    EXPECT_EQ(Languages::DateStamp(2027, 1, 3), "2027-01-03");
    struct Case {
        const char* stored;
        const char* german;
        const char* english;
        const char* french;
    };
    // Dots mean day first. With slashes the numbers decide: in 12/23/2026 the 23 cannot be a
    // month, so it is the day, whereas 01/02/2026 could be either and stays. Month 13, month 00,
    // single digits and a trailing space are all rejected as days. The German column also serves
    // Romanian, which writes dates alike.
    const Case cases[] = {
        {"2027-01-03", "03.01.2027", "01/03/2027", "03/01/2027"},
        // Days stored in a language's form before stamps: read where the form is plain.
        {"23.12.2026", "23.12.2026", "12/23/2026", "23/12/2026"},  // German or Romanian
        {"12/23/2026", "23.12.2026", "12/23/2026", "23/12/2026"},  // English, month first
        {"23/12/2026", "23.12.2026", "12/23/2026", "23/12/2026"},  // French, day first
        {"05/05/2026", "05.05.2026", "05/05/2026", "05/05/2026"},  // both readings agree
        // Either reading could be meant, or it is no day: shown as it is.
        {"01/02/2026", "01/02/2026", "01/02/2026", "01/02/2026"},
        {"2026-13-01", "2026-13-01", "2026-13-01", "2026-13-01"},
        {"31.00.2026", "31.00.2026", "31.00.2026", "31.00.2026"},
        {"1/2/2026", "1/2/2026", "1/2/2026", "1/2/2026"},
        {"2027-01-03 ", "2027-01-03 ", "2027-01-03 ", "2027-01-03 "},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Languages::ShownDate("de_DE", c.stored), c.german) << c.stored;
        EXPECT_EQ(Languages::ShownDate("ro_RO", c.stored), c.german) << c.stored;
        EXPECT_EQ(Languages::ShownDate("en_US", c.stored), c.english) << c.stored;
        EXPECT_EQ(Languages::ShownDate("fr_FR", c.stored), c.french) << c.stored;
    }
}

// French counts 0 as One. Romanian takes Few for 0 and for counts whose last two digits are 01 to
// 19, except 1 itself: 101 and 119 are Few, but 100 and 120 are Other.
TEST(Languages, CountsTakeTheLanguagesPluralForm) {
    using Languages::PluralForm;
    struct Case {
        const char* code;
        long long count;
        PluralForm expected;
    } const cases[] = {
        {"en_US", 1, PluralForm::One},     {"en_US", 0, PluralForm::Other},
        {"en_US", 2, PluralForm::Other},   {"de_DE", 1, PluralForm::One},
        {"de_DE", 21, PluralForm::Other},  {"fr_FR", 0, PluralForm::One},
        {"fr_FR", 1, PluralForm::One},     {"fr_FR", 2, PluralForm::Other},
        {"ro_RO", 1, PluralForm::One},     {"ro_RO", 0, PluralForm::Few},
        {"ro_RO", 2, PluralForm::Few},     {"ro_RO", 19, PluralForm::Few},
        {"ro_RO", 20, PluralForm::Other},  {"ro_RO", 100, PluralForm::Other},
        {"ro_RO", 101, PluralForm::Few},   {"ro_RO", 119, PluralForm::Few},
        {"ro_RO", 120, PluralForm::Other}, {"xx_XX", 1, PluralForm::One},
        {"xx_XX", 0, PluralForm::Other},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Languages::PluralFor(c.code, c.count), c.expected) << c.code << " " << c.count;
    }
}

}  // namespace
