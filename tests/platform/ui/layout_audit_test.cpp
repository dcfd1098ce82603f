/*
 * Loads scenes, runs one frame and compares the fault strings returned by the layout and contrast
 * audits with expected beginnings. The first test reads its scene from the fixture folder. The two
 * table-driven tests compose theirs as JSON: TextAt makes fragments, Scene wraps them in a canvas,
 * and the result goes to a temporary folder for the toolkit to load. The scene must be loaded and
 * a frame run before an audit is called. The last test needs no scene, as it calls the contrast
 * formula directly.
 */
#include "platform/ui/layout_audit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/contrast_audit.h"
#include "platform/ui/renderer.h"
#include "platform/ui/toolkit_fixture.h"

namespace platform {
namespace {

using testing::Toolkit;

// Ends each fault with a newline, so an empty list gives an empty string; the tests append it to
// their failure messages.
std::string Listed(const std::vector<std::string>& faults) {
    std::string out;
    for (const std::string& f : faults) {
        out += f + "\n";
    }
    return out;
}

// Searching backwards from position 0 can match only at the very start of a fault, so this is a
// prefix test. An empty start would match whatever fault came first, so callers must not pass one
// to mean "no fault".
bool Has(const std::vector<std::string>& faults, const std::string& start) {
    for (const std::string& f : faults) {
        if (f.rfind(start, 0) == 0) {
            return true;
        }
    }
    return false;
}

// The merge game's settings rows as they stood: the German notice for minors ran out of its
// rectangle in light grey on cream, and the ticked box drew a white mark on near-white.
TEST(LayoutAuditTest, FindsTheGermanNoticeRunningOutOfTheMergeSettingsPanel) {
    Toolkit ui(true, std::string(HALVORN_TEST_FIXTURES) + "/screen-fit", 1080, 2400);
    std::string error;
    ASSERT_TRUE(ui.runtime.LoadSceneNow("merge-settings-de", &error)) << error;
    ui.Frames(1);
    const std::vector<std::string> layout = AuditLayout(ui.driver.ui());
    // It runs out of its rectangle, and so far that it leaves the screen on the left.
    ASSERT_EQ(layout.size(), 2u) << Listed(layout);
    EXPECT_TRUE(Has(layout, "overflow: Merge/Panel/Underage: \"Für Spieler")) << Listed(layout);
    EXPECT_TRUE(Has(layout, "off screen: Merge/Panel/Underage")) << Listed(layout);
    const std::vector<std::string> contrast = AuditContrast(*ui.driver.renderer(), ui.driver.ui());
    // Two faults in all, and the two prefixes below cannot match the same string, so together
    // these checks account for the whole list in either order.
    ASSERT_EQ(contrast.size(), 2u) << Listed(contrast);
    EXPECT_TRUE(Has(contrast, "low contrast: Merge/Panel/Underage")) << Listed(contrast);
    EXPECT_TRUE(Has(contrast, "low contrast: Merge/Panel/Ads/Toggle/Check")) << Listed(contrast);
}

// One canvas over a dark background and what each case adds to it.
std::string Scene(const std::string& objects) {
    // The objects are pasted straight after the closing brace of Back, as its later siblings, so
    // each fragment must begin with its own comma. An empty string leaves Back as the only child.
    return R"({"objects": [{"name": "C", "components": [{"type": "RectTransform"},
        {"type": "Canvas", "ScreenMatchMode": "Expand"}], "children": [
      {"name": "Back", "components": [{"type": "RectTransform", "AnchorMin": [0, 0],
         "AnchorMax": [1, 1], "OffsetMin": [0, 0], "OffsetMax": [0, 0]},
        {"type": "Image", "Color": "#202030", "RaycastTarget": false}]})" +
           objects + "]}]}";
}

// A text object in the centre of the canvas at an offset, with its own size and content.
std::string TextAt(const std::string& name, int x, int y, int w, int h, const std::string& extra,
                   const std::string& colour = "#ffffff") {
    // The box is centred on (x, y): 600 x 80 at (0, 20) gives offsets (-300, -20) to (300, 60).
    // Halves are integer divisions, so an odd size loses a unit. With wrapping off, a long line
    // runs out sideways instead of growing taller. The extra fields follow a comma and must not be
    // empty, and nothing is escaped, so a quote in the name or colour would break the JSON.
    return R"(, {"name": ")" + name + R"(", "components": [{"type": "RectTransform",
        "OffsetMin": [)" +
           std::to_string(x - w / 2) + ", " + std::to_string(y - h / 2) + R"(], "OffsetMax": [)" +
           std::to_string(x + w / 2) + ", " + std::to_string(y + h / 2) +
           R"(]}, {"type": "Text", "Color": ")" + colour + R"(", "Wrap": false, )" + extra + "}]}";
}

TEST(LayoutAuditTest, EachKindOfFaultIsNamedAndTidyScreensHaveNone) {
    // Anchored to the middle of the top edge, so the two heights filled in below count from that
    // edge and negative ones lie on the screen.
    const std::string button =
        R"(, {"name": "Button", "components": [{"type": "RectTransform", "AnchorMin": [0.5, 1],
        "AnchorMax": [0.5, 1], "OffsetMin": [-100, %Y0%], "OffsetMax": [100, %Y1%]},
        {"type": "Image"}, {"type": "Button"}]})";
    // Works on a copy, so the template keeps its placeholders for the next case. The 4 is the
    // length of each placeholder.
    auto buttonAt = [&](int y0, int y1) {
        std::string b = button;
        b.replace(b.find("%Y0%"), 4, std::to_string(y0));
        b.replace(b.find("%Y1%"), 4, std::to_string(y1));
        return b;
    };
    // Covers the top 75 units. A button from -120 to -20 reaches 55 units into it, while one from
    // -220 to -100 clears it by 25.
    const std::string banner =
        R"(, {"name": "Banner", "components": [{"type": "RectTransform", "AnchorMin": [0, 1],
        "AnchorMax": [1, 1], "OffsetMin": [0, -75], "OffsetMax": [0, 0]},
        {"type": "Image", "Color": "#2a7a60"}]})";
    struct Case {
        const char* what;
        std::string objects;
        const char* expected;  // the start of the one fault, or "" for none
    } const cases[] = {
        {"a text that fits", TextAt("T", 0, 0, 600, 80, R"("FontSize": 40, "Content": "Fits")"),
         ""},
        {"too long for its box",
         TextAt("T", 0, 0, 200, 80, R"("FontSize": 40, "Content": "Far too long a line")"),
         "overflow: C/T"},
        {"taller than its box", TextAt("T", 0, 0, 600, 30, R"("FontSize": 40, "Content": "Low")"),
         "overflow: C/T"},
        {"below the minimum size",
         TextAt("T", 0, 0, 600, 80, R"("FontSize": 24, "Content": "Tiny")"), "small text: C/T"},
        {"two texts over each other",
         TextAt("A", 0, 0, 600, 80, R"("FontSize": 40, "Content": "First words")") +
             TextAt("B", 0, 20, 600, 80, R"("FontSize": 40, "Content": "Second words")"),
         "overlap: C/B"},
        {"a control past the top edge", buttonAt(-40, 60), "control off screen: C/Button"},
        {"a control under the banner", banner + buttonAt(-120, -20),
         "control under the banner: C/Button"},
        {"a control below the banner", banner + buttonAt(-220, -100), ""},
        // A shade that takes taps over the whole screen hides what is behind it from the check.
        {"texts behind a modal shade",
         TextAt("A", 0, 0, 600, 80, R"("FontSize": 24, "Content": "Behind")") +
             R"(, {"name": "Shade", "components": [{"type": "RectTransform", "AnchorMin": [0, 0],
             "AnchorMax": [1, 1], "OffsetMin": [0, 0], "OffsetMax": [0, 0]},
             {"type": "Image", "Color": "#00000088"}]})",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the toolkit that reads from it, so it is destroyed after it. Each case
        // gets a folder of its own, and the same scene name can be reused.
        testsupport::TempFolder files;
        files.Write("scenes/case.json", Scene(c.objects));
        Toolkit ui(false, files.path(), 1080, 2400);
        std::string error;
        ASSERT_TRUE(ui.runtime.LoadSceneNow("case", &error)) << error;
        ui.Frames(1);
        LayoutAuditOptions options;
        options.banner = ui.runtime.FindObject("C/Banner");
        const std::vector<std::string> faults = AuditLayout(ui.driver.ui(), options);
        // The empty expectation needs its own branch, because as a prefix it would match any
        // fault.
        if (std::string(c.expected).empty()) {
            EXPECT_TRUE(faults.empty()) << Listed(faults);
        } else {
            // Must stop the test on a wrong count, since the next line reads the first fault.
            // Exactly one also shows that the other checks stayed silent.
            ASSERT_EQ(faults.size(), 1u) << Listed(faults);
            EXPECT_TRUE(Has(faults, c.expected)) << faults[0];
        }
    }
}

TEST(ContrastAuditTest, ReadsTheDrawnPixelsBehindEachText) {
    // The two mid grey cases use one colour on one background, so the size of the text decides
    // between passing and failing.
    struct Case {
        const char* what;
        std::string text;
        bool passes;
    } const cases[] = {
        {"white on the dark background",
         TextAt("T", 0, 0, 600, 80, R"("FontSize": 40, "Content": "Plain")"), true},
        {"dark grey on the dark background",
         TextAt("T", 0, 0, 600, 80, R"("FontSize": 40, "Content": "Dim")", "#505060"), false},
        // Large text needs 3:1 only: #7a7a8a on #202030 is about 3.6:1.
        {"mid grey, large",
         TextAt("T", 0, 0, 600, 120, R"("FontSize": 64, "Content": "Big")", "#7a7a8a"), true},
        {"mid grey, small",
         TextAt("T", 0, 0, 600, 80, R"("FontSize": 32, "Content": "Small")", "#7a7a8a"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder files;
        files.Write("scenes/case.json", Scene(c.text));
        Toolkit ui(true, files.path(), 1080, 1920);
        std::string error;
        ASSERT_TRUE(ui.runtime.LoadSceneNow("case", &error)) << error;
        ui.Frames(1);
        const std::vector<std::string> faults =
            AuditContrast(*ui.driver.renderer(), ui.driver.ui());
        // Compares only whether there are faults, not which ones; the list is printed on a
        // mismatch.
        EXPECT_EQ(faults.empty(), c.passes) << Listed(faults);
    }
}

// White on black is (1 + 0.05) / (0 + 0.05) = 21 whichever colour comes first. Grey 118 has a
// relative luminance of about 0.181, which gives 1.05 / 0.231, about 4.54, against white.
TEST(ContrastAuditTest, RatiosFollowRelativeLuminance) {
    const unsigned char black[3] = {0, 0, 0}, white[3] = {255, 255, 255}, grey[3] = {118, 118, 118};
    EXPECT_NEAR(ContrastRatio(black, white), 21, 0.01);
    EXPECT_NEAR(ContrastRatio(white, black), 21, 0.01);
    EXPECT_NEAR(ContrastRatio(grey, white), 4.54, 0.02);
    EXPECT_NEAR(ContrastRatio(grey, grey), 1, 1e-6);
}

}  // namespace
}  // namespace platform
