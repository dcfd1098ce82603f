/*
 * Holds the hand-written number conversions to the behaviour of the standard ones, in both
 * directions. Writing is compared with std::to_chars over tables of chosen values and then over
 * random bit patterns, for double and float. Reading is compared with a table of texts, and both
 * ReadNumberByStrtod and ReadNumber have to agree with it.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "platform/core/number_text.h"

namespace {

// Gives the reference text. Without a format argument, std::to_chars writes the shortest text that
// reads back as the same value of type T.
template <class T>
std::string ToChars(T v) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    EXPECT_EQ(ec, std::errc());
    // std::to_chars writes no terminating zero, so the string is built from the end pointer.
    return std::string(buffer, end);
}

}  // namespace

// The fallback must write exactly what std::to_chars writes, so a file written by one build
// reads the same in the other and shows the same text.
TEST(NumberText, TheFallbackWritesWhatToCharsWrites) {
    // The edges matter here: -0.0 must keep its sign, 5e-324 is the smallest positive double, and
    // 0.30000000000000004 needs all 17 digits to differ from 0.3.
    const double doubles[] = {0.0,
                              -0.0,
                              1.0,
                              0.1,
                              -2.5,
                              100.0,
                              1e20,
                              1e21,
                              123456789012.0,
                              0.001,
                              1e-7,
                              3.0e-5,
                              1.5e300,
                              5e-324,
                              std::numeric_limits<double>::max(),
                              1.0 / 3.0,
                              2.0 / 3.0,
                              65536.0,
                              12345678901234567890.0,
                              0.30000000000000004};
    for (double v : doubles) {
        EXPECT_EQ(platform::ShortestTextByRoundTrip(v), ToChars(v)) << v;
    }
    // Floats need their own pass, since the shortest text depends on the type: 0.1f is "0.1" as a
    // float but would need many more digits once widened to double.
    const float floats[] = {0.0f,
                            1.0f,
                            0.1f,
                            0.7f,
                            -3.25f,
                            100.0f,
                            1e10f,
                            16777216.0f,
                            1e-6f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            1.0f / 3.0f};
    for (float v : floats) {
        EXPECT_EQ(platform::ShortestTextByRoundTrip(v), ToChars(v)) << v;
    }
    // Every kind of value at once: random bit patterns cover exponents a table would miss.
    std::mt19937_64 bits(17);
    for (int i = 0; i < 20000; ++i) {
        const double d = std::bit_cast<double>(bits());
        const float f = std::bit_cast<float>(static_cast<uint32_t>(bits()));
        // Random patterns also produce infinities and NaNs. They are skipped here and checked by
        // their fixed texts after the loop.
        if (std::isfinite(d)) {
            ASSERT_EQ(platform::ShortestTextByRoundTrip(d), ToChars(d));
        }
        if (std::isfinite(f)) {
            ASSERT_EQ(platform::ShortestTextByRoundTrip(f), ToChars(f));
        }
    }
    EXPECT_EQ(platform::ShortestTextByRoundTrip(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(platform::ShortestTextByRoundTrip(-std::numeric_limits<float>::infinity()), "-inf");
    EXPECT_EQ(platform::ShortestTextByRoundTrip(std::nan("")), "nan");
}

TEST(NumberText, TheFallbackReadsWhatFromCharsReads) {
    struct Case {
        const char* text;
        // Empty when the text has to be refused as a whole.
        std::optional<double> value;
    };
    // Several refused texts are ones plain strtod would take in full or in part: it skips leading
    // spaces, accepts a plus sign and hexadecimal, and stops quietly before "px".
    const Case cases[] = {
        {"2", 2.0},
        {"-0.5", -0.5},
        {"1e3", 1000.0},
        {".25", 0.25},
        {"0.1", 0.1},
        {"", std::nullopt},
        {" 2", std::nullopt},
        {"2 ", std::nullopt},
        {"+2", std::nullopt},
        {"0x10", std::nullopt},
        {"1e", std::nullopt},
        {"-", std::nullopt},
        {"2px", std::nullopt},
        {"1e400", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::ReadNumberByStrtod(c.text), c.value) << '"' << c.text << '"';
        EXPECT_EQ(platform::ReadNumber(c.text), c.value) << '"' << c.text << '"';
    }
}
