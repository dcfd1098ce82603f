// Capitals in the four interface languages, and what upper-casing leaves alone.

#include "shared/text_case.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One row of a table, where what is the label printed when the row fails. Text and expected are
// built from plain literals, so a zero byte inside one would end the string there.
struct Case {
    const char* what;
    const char* lang;
    std::string text;
    std::string expected;
};

// The sharp s has no single capital here and becomes two letters: "Größe" has five letters and
// "GRÖSSE" six, though both take 7 bytes in UTF-8.
TEST(TextCase, CapitalsInEachInterfaceLanguage) {
    const Case cases[] = {
        {"German umlauts and the sharp s", "de_DE", "Größe", "GRÖSSE"},
        {"sharp s outside German too", "en_US", "straße", "STRASSE"},
        {"French accents", "fr_FR", "élève", "ÉLÈVE"},
        {"French ligature and cedilla", "fr_FR", "cœur façon naïf", "CŒUR FAÇON NAÏF"},
        {"Romanian comma letters", "ro_RO", "știință", "ȘTIINȚĂ"},
        {"Romanian cedilla letters", "ro_RO", "şţ", "ŞŢ"},
        {"Romanian breve and circumflex", "ro_RO", "ăîâ", "ĂÎÂ"},
        {"mixed ASCII, digits and signs", "en_US", "Level 3: 10 / 20!", "LEVEL 3: 10 / 20!"},
        {"capitals stay capitals", "de_DE", "ÄÖÜ ÀÞ", "ÄÖÜ ÀÞ"},
        {"empty", "en_US", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UpperCase(c.text, c.lang), c.expected);
    }
}

// The irregular corners of Latin-1 and Latin Extended-A, where a one-rule mapping goes wrong.
TEST(TextCase, IrregularPairsOfTheLatinBlocks) {
    // Subtracting 0x20 works for most small letters of Latin-1, but would turn ÷ (U+00F7) into ×
    // (U+00D7) and ÿ (U+00FF) into ß (U+00DF). In Latin Extended-A capitals are mostly even, yet
    // odd from U+0139 to U+0147 and from U+0179 to U+017D. The dotless i and the long s map back
    // into ASCII, so the result is shorter in bytes.
    const Case cases[] = {
        {"division and multiplication signs are no letters", "en_US", "÷×", "÷×"},
        {"y with diaeresis leaves Latin-1", "fr_FR", "ÿ", "Ÿ"},
        {"odd capitals from Ĺ to Ň", "en_US", "ĺľłńň", "ĹĽŁŃŇ"},
        {"even pairs around them", "en_US", "āčęğķŋőšŷ", "ĀČĘĞĶŊŐŠŶ"},
        {"odd capitals from Ź to Ž", "en_US", "źżž", "ŹŻŽ"},
        {"dotless i and long s", "en_US", "ıſ", "IS"},
        {"kra has no capital", "en_US", "ĸ", "ĸ"},
        {"micro sign and Greek untouched", "en_US", "µα", "µα"},
        {"characters past the blocks pass whole", "en_US", "🙂 ok €", "🙂 OK €"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UpperCase(c.text, c.lang), c.expected);
    }
}

TEST(TextCase, BytesThatAreNotUtf8PassThrough) {
    using B = std::string;
    // Each row sets an ordinary letter beside the bad bytes, to show that decoding picks up again
    // right after them. C0 AF would decode to 2F, ED A0 80 to U+D800 and F4 90 80 80 to U+110000,
    // one past the last code point.
    const Case cases[] = {
        {"stray continuation byte", "en_US", "a\x80z", "A\x80Z"},
        {"Latin-1 byte instead of UTF-8", "de_DE", "gr\xF6\xDF", "GR\xF6\xDF"},
        {"sequence cut off at the end", "fr_FR", "e\xC3", "E\xC3"},
        // A hex escape swallows a hex digit after it ("\xC3a" is one byte): such cases join two.
        {"lead byte followed by ASCII", "en_US", B("\xC3") + "a", B("\xC3") + "A"},
        {"overlong form of a slash", "en_US", B("\xC0\xAF") + "b", B("\xC0\xAF") + "B"},
        {"surrogate", "en_US", B("\xED\xA0\x80") + "c", B("\xED\xA0\x80") + "C"},
        {"past the last code point", "en_US", B("\xF4\x90\x80\x80") + "d",
         B("\xF4\x90\x80\x80") + "D"},
        {"a good letter right after a bad byte", "ro_RO", B("\xFF") + "ș", B("\xFF") + "Ș"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UpperCase(c.text, c.lang), c.expected);
    }
}

}  // namespace
