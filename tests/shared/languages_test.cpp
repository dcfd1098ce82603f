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

}  // namespace
