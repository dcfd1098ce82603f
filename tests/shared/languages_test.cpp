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

}  // namespace
