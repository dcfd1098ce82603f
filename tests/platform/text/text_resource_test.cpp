// Text resources and reading one as a table of strings.

#include <gtest/gtest.h>

#include "platform/audio/stage.h"
#include "platform/core/log.h"
#include "platform/text/text_resource.h"

using platform::ParseStringTable;
using platform::TextResource;

// Writes a JSON file into the stage's files and finds it again by bare name: "text/ro_RO.json" is
// looked up as "ro_RO", without folder or extension.
TEST(TextResource, AResourceIsTheWholeFileAndReadsAsATableOfStrings) {
    platformtest::Stage stage;
    const std::string text =
        "{ \"level\": \"Nivel\",\n  \"flips_left\": \" mișcări rămase\",\n"
        "  \"quote\": \"\\\"ok\\\"\" }\n";
    stage.Write("text/ro_RO.json", text);
    const auto* resource = stage.runtime().assets().Find<TextResource>("ro_RO");
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->text(), text) << "kept byte for byte";

    // This overload takes the resource itself; the one below takes raw text and the name to use in
    // error lines. The leading space and the escaped quotes in the values must survive parsing.
    const auto table = ParseStringTable(*resource);
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(*table,
              (platform::StringTable{
                  {"flips_left", " mișcări rămase"}, {"level", "Nivel"}, {"quote", "\"ok\""}}));
    EXPECT_TRUE(ParseStringTable("{}", "empty").value().empty()) << "an empty table is a table";
    EXPECT_TRUE(platformtest::TakeErrors().empty());
}

TEST(TextResource, AMissingResourceIsReportedByName) {
    platformtest::Stage stage;
    std::string error;
    EXPECT_EQ(stage.runtime().assets().Find<TextResource>("fr_FR", &error), nullptr);
    EXPECT_EQ(error, "no text is named \"fr_FR\"");
}

TEST(TextResource, ATextThatIsNoTableOfStringsIsOneErrorLineNamingResourceAndPlace) {
    struct Case {
        const char* text;
        const char* error;  // after "error: text/de_DE.json: "
    };
    // In the first case column 12 is the closing quote of "x", where the string that should have
    // been a colon ends. "/a~1b" is the JSON Pointer spelling of the key "a/b". The byte \xff is
    // not valid UTF-8, and that case checks the message without a position.
    const Case cases[] = {
        {"{ \"level\": \"Stufe\",\n  \"mode\" \"x\" }", "line 2, column 12: not valid JSON"},
        {"", "line 1, column 1: not valid JSON"},
        {"[\"level\", \"Stufe\"]", "the whole text is an array, not an object of texts"},
        {"\"Stufe\"", "the whole text is a text, not an object of texts"},
        {"{ \"level\": \"Stufe\", \"count\": 3 }", "/count is a number, not a text"},
        {"{ \"menu\": { \"play\": \"Spielen\" } }", "/menu is an object, not a text"},
        {"{ \"a/b\": null }", "/a~1b is null, not a text"},
        {"{ \"level\": \"\xff\" }", "not valid JSON"},
    };
    // The errors below are expected, so they are kept off the console; the echo is switched on
    // again after the loop.
    platform::log::SetEchoToStderr(false);
    for (const Case& c : cases) {
        // Drops lines left from before, so that the count of one below belongs to this case alone.
        platform::log::TakeRecent();
        EXPECT_FALSE(ParseStringTable(c.text, "text/de_DE.json").has_value()) << c.text;
        const auto errors = platformtest::TakeErrors();
        ASSERT_EQ(errors.size(), 1u) << c.text;
        const std::string prefix = "error: text/de_DE.json: ";
        // Searching backwards from position 0 can match at the very start only, which makes this a
        // prefix check.
        EXPECT_EQ(errors[0].rfind(prefix, 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
    platform::log::SetEchoToStderr(true);
}
