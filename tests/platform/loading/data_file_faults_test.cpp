// A data file of any kind with a value of the wrong type, a number no float holds or a name no
// file may have is refused with one error that names the file and the place; nothing throws.

#include <gtest/gtest.h>

#include "platform/audio/stage.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/text/text_resource.h"

namespace {

using namespace std::string_view_literals;

// Writes one broken data file at a time into a stage, has the runtime read it and looks for the
// expected text in the error that comes back. The first test is driven by a table of these rows:
// the file and its text go to the stage, the kind decides in Load which way the file is read, and
// the expected part is searched for in the error Load returns. The second test needs no rows,
// because there the asset's name is at fault and not a file's contents.
struct Case {
    const char* kind;  // the kind of asset, or "scene"
    const char* file;  // written under the asset folder; the asset is named "bad"
    // A view and not a plain C string, because the PNG row holds zero bytes: read as a C string it
    // would end after the eight bytes of the signature, before the sizes the row is about.
    std::string_view text;
    const char* expected;  // a part of the error: the file and the JSON pointer
};

// Whatever reading the file reports: the loader's error, or the log's for a language table,
// which is parsed by the component that shows its texts.
std::string Load(platformtest::Stage& stage, const Case& c) {
    // Stays empty if a bad file is accepted without a word, and the caller's search for the
    // expected text then fails as well.
    std::string error;
    // The view makes this a comparison of characters; == between two const char* would compare
    // addresses.
    if (std::string_view(c.kind) == "scene") {
        EXPECT_FALSE(stage.runtime().LoadSceneNow("bad", &error));
        return error;
    }
    const platform::Asset* asset = stage.runtime().assets().Find(c.kind, "bad", &error);
    if (std::string_view(c.kind) != "text") {
        EXPECT_EQ(asset, nullptr);
        return error;
    }
    // A language table with a wrong value still loads as an asset, so here Find has to succeed;
    // the fault shows only when the table is parsed below.
    EXPECT_NE(asset, nullptr) << error;
    // Has to come before the parse: the first error taken afterwards is reported as the parse's
    // own, so older messages must not be among them.
    platform::log::TakeRecent();
    // The cast is to a reference, so an asset of another type raises std::bad_cast instead of
    // giving a null pointer.
    EXPECT_FALSE(platform::ParseStringTable(dynamic_cast<const platform::TextResource&>(*asset)));
    const std::vector<std::string> errors = platformtest::TakeErrors();
    // Calling front() on an empty vector is undefined, so a parse that logged no error gives an
    // empty text, in which the caller finds no match.
    return errors.empty() ? "" : errors.front();
}

}  // namespace

TEST(DataFileFaults, AWrongValueIsRefusedWithItsFileAndPlace) {
    // The numbers sit just past a limit. 1e39 fits a double but not a float, whose largest value
    // is about 3.4e38, so it gets as far as the check of the single field; 3e400 is beyond a
    // double's 1.8e308 and stops the whole file. In the PNG row the bytes 00 01 86 a0 are a
    // big-endian 100000, once for the width and once for the height. Column 31 of the unclosed
    // track is the "]" that stands where "}" was due, counting from 1.
    const Case cases[] = {
        {"scene", "scenes/bad.json", R"({ "objects": [ { "name": "A", "active": 1 } ] })",
         "scenes/bad.json: /objects/0/active: expected true or false"},
        {"scene", "scenes/bad.json", R"({ "objects": [ { "name": "A", "position": [1e39, 0] } ] })",
         "scenes/bad.json: /objects/0/position: expected [x, y]"},
        {"scene", "scenes/bad.json",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Image", "Picture": 7 } ] } ] })",
         "scenes/bad.json: /objects/0/components/0/Picture: expected the name of a picture"},
        {"template", "templates/bad.json", R"({ "object": { "name": "T", "children": "B" } })",
         "templates/bad.json: /object/children: expected a list of objects"},
        {"template", "templates/bad.json",
         R"({ "object": { "name": "T", "components": [ { "type": "Image", "Color": 1e39 } ] } })",
         "templates/bad.json: /object/components/0/Color: expected a colour"},
        {"animation-clip", "animations/bad.clip.json", R"({ "Length": 1, "Curves": "x" })",
         "animations/bad.clip.json: /Curves: expected a list of curves"},
        {"animation-clip", "animations/bad.clip.json", R"({ "Length": "1" })",
         "animations/bad.clip.json: /Length: expected a number"},
        {"animation-clip", "animations/bad.clip.json", R"({ "Length": 1e39 })",
         "animations/bad.clip.json: /Length: expected a number within the range of a float"},
        {"animation-clip", "animations/bad.clip.json", R"({ "Length": 1, "Loop": "yes" })",
         "animations/bad.clip.json: /Loop: expected true or false"},
        {"animation-clip", "animations/bad.clip.json",
         R"({ "Length": 1, "Curves": [ { "Property": "alpha", "Ease": 3, "Keys": [[0, 1]] } ] })",
         "animations/bad.clip.json: /Curves/0/Ease: expected a text"},
        {"animation-clip", "animations/bad.clip.json",
         R"({ "Length": 1, "Curves": [ { "Property": "alpha", "Path": [], "Keys": [[0, 1]] } ] })",
         "animations/bad.clip.json: /Curves/0/Path: expected a text"},
        {"animation-clip", "animations/bad.clip.json",
         R"({ "Length": 1, "Curves": [ { "Property": "color", "Keys": [[0, "#zz0000"]] } ] })",
         "animations/bad.clip.json: /Curves/0/Keys/0/1: expected a colour"},
        {"animation-clip", "animations/bad.clip.json",
         R"({ "Length": 1, "Curves": [ { "Property": "alpha", "Keys": [["0", 1]] } ] })",
         "animations/bad.clip.json: /Curves/0/Keys/0/0: expected a number"},
        {"animator-controller", "animations/bad.controller.json",
         R"({ "Layers": [ { "States": [ { "Name": "A" } ], "Transitions": [ { "From": 1, "To": "A" } ] } ] })",
         "animations/bad.controller.json: /Layers/0/Transitions/0/From: expected a text"},
        {"animator-controller", "animations/bad.controller.json", R"({ "Layers": [ "Base" ] })",
         "animations/bad.controller.json: /Layers/0: a layer is an object"},
        {"animator-controller", "animations/bad.controller.json",
         R"({ "Triggers": "Go", "Layers": [ { "States": [ { "Name": "A" } ] } ] })",
         "animations/bad.controller.json: /Triggers: expected a list of text"},
        {"animator-controller", "animations/bad.controller.json",
         R"({ "Layers": [ { "States": [ { "Name": "A", "Speed": "fast" } ] } ] })",
         "animations/bad.controller.json: /Layers/0/States/0/Speed: expected a number"},
        {"animator-controller", "animations/bad.controller.json",
         R"({ "Layers": [ { "States": [ { "Name": "A", "Clip": 2 } ] } ] })",
         "animations/bad.controller.json: /Layers/0/States/0/Clip: expected the name of a"},
        {"type-size", "type/bad.json", R"({ "FontSize": "big" })",
         "type/bad.json: /FontSize: expected a number"},
        {"type-size", "type/bad.json", R"({ "FontSize": 0 })",
         "type/bad.json: FontSize must be above 0"},
        {"text", "text/bad.json", R"({ "level": "Nivel", "count": 3 })",
         "text/bad.json: /count is a number, not a text"},
        {"sound", "sounds/bad.json", R"({ "volume": "loud", "tracks": [ { "notes": "C4" } ] })",
         "sounds/bad.json: /volume: \"volume\" must be a number"},
        {"sound", "sounds/bad.json", R"({ "tracks": [ { "notes": "C4", "duty": 1e39 } ] })",
         "sounds/bad.json: /tracks/0/duty: \"duty\" must lie from"},
        {"sound", "sounds/bad.json", R"({ "loop": 1, "tracks": [ { "notes": "C4" } ] })",
         "sounds/bad.json: /loop: \"loop\" is true or false"},
        {"sound", "sounds/bad.json", R"({ "tracks": [ { "notes": "C4" ] })",
         "sounds/bad.json: line 1, column 31: not valid JSON"},
        // A number past any double is refused by the JSON reader itself, in every kind of file.
        {"sound", "sounds/bad.json", R"({ "volume": 3e400, "tracks": [] })",
         "sounds/bad.json: not valid JSON: number overflow parsing '3e400'"},
        {"animator-controller", "animations/bad.controller.json", R"({ "Layers": [3e400] })",
         "animations/bad.controller.json: not valid JSON: number overflow parsing '3e400'"},
        {"material", "materials/bad.json", R"({ "Color": -1e999 })",
         "materials/bad.json: not valid JSON: number overflow parsing '-1e999'"},
        {"picture", "pictures/bad.png", "not a picture", "pictures/bad.png: not a PNG picture"},
        {"picture", "pictures/bad.png",
         "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\x01\x86\xa0\0\x01\x86\xa0"sv,
         "pictures/bad.png: a picture of 100000 x 100000 pixels"},
        {"material", "materials/bad.json", R"({ "Color": 5 })",
         "materials/bad.json: /Color: expected a colour"},
        {"material", "materials/bad.json", R"({ "Additive": "yes" })",
         "materials/bad.json: /Additive: expected true or false"},
        {"material", "materials/bad.json", R"({ "Picture": 3 })",
         "materials/bad.json: /Picture: expected the name of a picture"},
        {"text-material", "text-materials/bad.json", R"({ "OutlineWidth": "4" })",
         "text-materials/bad.json: /OutlineWidth: expected a number"},
        {"font", "fonts/bad.json", R"({ "File": 3 })", "fonts/bad.json: /File: expected a text"},
    };
    // The rows provoke errors on purpose, which would otherwise clutter the test's output.
    platform::log::SetEchoToStderr(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Made anew for each row, since many rows write the same path and all ask for the name
        // "bad"; a shared stage could let one row meet what another left behind.
        platformtest::Stage stage;
        stage.Write(c.file, std::string(c.text));
        const std::string error = Load(stage, c);
        // The expected text may stand anywhere in the error, so a row can leave out the end of a
        // long message. A mismatch does not end the test, so the remaining rows still run and the
        // echo is turned back on.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    // The echo is set through a free function and not on a stage, so it would stay off for later
    // tests in the same process.
    platform::log::SetEchoToStderr(true);
}

TEST(DataFileFaults, ANameLongerThanAFileNameIsNoAssetOfAnyKind) {
    // Common file systems allow at most 255 bytes in one file name, so 300 is too long even before
    // a folder or an extension is added.
    const std::string longName(300, 'a');
    platformtest::Stage stage;
    for (const char* kind : {"template", "animation-clip", "animator-controller", "text", "sound",
                             "picture", "material", "text-material", "font"}) {
        SCOPED_TRACE(kind);
        // Declared inside the loop so that a message left by one kind cannot satisfy the check for
        // the next.
        std::string error;
        EXPECT_EQ(stage.runtime().assets().Find(kind, longName, &error), nullptr);
        EXPECT_NE(error.find("a name of 300 bytes"), std::string::npos) << error;
    }
    std::string error;
    // The scene's own name is short, so the file is found and read; the refusal must come from the
    // template name inside it and point to that place.
    stage.Write("scenes/long.json", R"({ "objects": [ { "template": ")" + longName + R"(" } ] })");
    EXPECT_FALSE(stage.runtime().LoadSceneNow("long", &error));
    EXPECT_NE(error.find("scenes/long.json: /objects/0/template: no template is named"),
              std::string::npos)
        << error;
    // Now the scene itself has the long name. The error string is reused, but the message before
    // it speaks of a template, so it cannot pass for the one about a scene.
    EXPECT_FALSE(stage.runtime().LoadSceneNow(longName, &error));
    EXPECT_NE(error.find("no scene is named"), std::string::npos) << error;
}
