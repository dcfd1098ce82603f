// Stains on a card board: the picture each one draws from the board's generator, and stains set
// up wrong, which say so and leave things as they are.

#include "memory/shell/stain_controller.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "memory/memory_world.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"

namespace memorytest {
namespace {

// A stain as the layouts hold one: the picture sits three levels down.
std::string Stain(const std::string& name, const std::string& pool) {
    // The name and the pool are spliced between raw string pieces. The pool goes in unquoted, so
    // it has to be a JSON array already, such as ["face-0"]. The Ink image starts as face-9, a
    // picture that is in none of the pools here, which makes an untouched stain easy to tell from
    // a drawn one.
    return R"({ "name": ")" + name + R"(", "components": [ { "type": "StainController",
        "SpritePool": )" +
           pool + R"( } ], "children": [ { "name": "Body", "children": [
          { "name": "Shadow" }, { "name": "Blot", "children": [ { "name": "Rim" },
            { "name": "Ink", "components": [ { "type": "Image", "Picture": "face-9" } ] } ] } ] } ] })";
}

// Takes one or more stain objects already joined by commas. They land two levels below Board, the
// object that holds the CardBoardController.
std::string Scene(const std::string& stains) {
    return R"({ "objects": [ { "name": "Board", "components": [ { "type": "CardBoardController" } ],
        "children": [ { "name": "Decor", "children": [ )" +
           stains + R"( ] } ] } ] })";
}

std::string Ink(MemoryWorld& world, const std::string& path) {
    return world.Get<platform::Image>(path + "/Body/Blot/Ink").PictureName();
}

TEST(StainController, TheLastPictureOfThePoolIsNeverDrawn) {
    MemoryWorld world;
    std::set<std::string> seen;
    for (int load = 0; load < 4; ++load) {
        // The frames add up over the loop, so the four loads come after 0, 7, 21 and 42 requested
        // frames.
        world.Frames(7 * load);  // another moment, another seed for the board's generator
        std::string stains;
        for (int i = 0; i < 30; ++i) {
            // The comma goes before each stain but the first, which keeps the list valid JSON.
            stains += (i ? ", " : "") +
                      Stain("S" + std::to_string(i), R"(["face-0", "face-1", "face-2"])");
        }
        world.Load(Scene(stains));
        for (int i = 0; i < 30; ++i) {
            seen.insert(Ink(world, "Board/Decor/S" + std::to_string(i)));
        }
    }
    // Equality checks three things over 120 stains: face-2 never came up, both other pictures did,
    // and no stain was left with its initial face-9.
    EXPECT_EQ(seen, (std::set<std::string>{"face-0", "face-1"}));
}

TEST(StainController, APoolOfOneAlwaysShowsIt) {
    MemoryWorld world;
    // With a single entry the last picture is also the only one, so the rule that skips the last
    // must not apply here.
    world.Load(Scene(Stain("A", R"(["face-4"])") + ", " + Stain("B", R"(["face-4"])")));
    EXPECT_EQ(Ink(world, "Board/Decor/A"), "face-4");
    EXPECT_EQ(Ink(world, "Board/Decor/B"), "face-4");
}

TEST(StainController, AStainSetUpWrongWarnsAndChangesNothing) {
    struct Case {
        const char* what;
        std::string scene;
        // Null marks the scenes that have no Body/Blot/Ink with an image, where Ink() would have
        // nothing to read.
        const char* ink;  // the path of the stain whose picture must stay, or null
    };
    const std::string pool = R"(["face-0"])";
    const Case cases[] = {
        {"an empty pool", Scene(Stain("S", "[]")), "Board/Decor/S"},
        {"no board two levels up",
         R"({ "objects": [ { "name": "Table", "children": [ { "name": "Decor", "children": [ )" +
             Stain("S", pool) + " ] } ] } ] }",
         "Table/Decor/S"},
        {"a root object", R"({ "objects": [ )" + Stain("S", pool) + " ] }", "S"},
        {"no picture holder",
         Scene(R"({ "name": "S", "components": [ { "type": "StainController", "SpritePool": )" +
               pool + R"( } ], "children": [ { "name": "Body" } ] })"),
         nullptr},
        {"a holder without an image",
         Scene(R"({ "name": "S", "components": [ { "type": "StainController", "SpritePool": )" +
               pool + R"( } ], "children": [ { "name": "Body", "children": [ { "name": "A" },
                 { "name": "B", "children": [ { "name": "C" }, { "name": "D" } ] } ] } ] })"),
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryWorld world;
        world.Load(c.scene);
        if (c.ink != nullptr) {
            // Still the picture that Stain() wrote into the layout, so the controller drew nothing
            // over it.
            EXPECT_EQ(Ink(world, c.ink), "face-9");
        }
        const auto lines = platform::log::TakeRecent();
        // Exactly one warning per stain. This has to be an ASSERT, because lines[0] below would be
        // out of bounds on an empty list.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("the stain on"), std::string::npos) << lines[0];
    }
}

}  // namespace
}  // namespace memorytest
