// Pictures made by code and kept between runs: what comes back is what was kept, byte for byte,
// and a file that is damaged, foreign, stale or cannot be written never reaches the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/render/picture_cache.h"
#include "platform/ui/canvas.h"
#include "platform/ui/renderer.h"
#include "platform/ui/shape.h"
#include "platform/ui/toolkit_fixture.h"

namespace platform {
namespace {

using testsupport::TempFolder;

// Drives PictureCache through Keep, Find and FileFor on temporary folders, first with pictures
// from Sample and later with shapes drawn by a full Driver. A second cache opened on the same
// folder plays the next run, because the files are what the two share. Results are judged by
// SamePixels, by which files remain and by the log lines that Warned reads, so older log lines are
// taken out before a lookup whose warnings matter. The shape tests fill the folder with
// DrawShapes, then use Kept and RecipeOf to get from file names back to the recipes that Find
// needs.
constexpr uint32_t kVersion = 3;

// Long runs of one colour, a gradient with no two neighbours alike, and see-through pixels.
SurfacePtr Sample(int w, int h) {
    SurfacePtr s = NewSurface(w, h);
    for (int y = 0; y < h; ++y) {
        Uint32* row = PixelRow(s.get(), y);
        for (int x = 0; x < w; ++x) {
            // Integer division sets the bands: with h = 97 rows 0 to 31 are solid, 32 to 63 vary
            // and 64 to 96 are zero. With h = 1 both limits are 0, so the single pixel is zero.
            row[x] = y < h / 3       ? 0xff3050a0u
                     : y < 2 * h / 3 ? 0x80000000u | static_cast<Uint32>(x * 7919 + y * 104729)
                                     : 0u;
        }
    }
    return s;
}

bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
    // A null on either side counts as different, even null against null, so a lookup that found
    // nothing can't pass as a match.
    if (a == nullptr || b == nullptr || a->w != b->w || a->h != b->h ||
        a->format->format != b->format->format) {
        return false;
    }
    // Only the visible bytes of a row are compared. The pitch may include padding, which can
    // differ between two surfaces holding the same picture.
    const size_t row = static_cast<size_t>(a->w) * a->format->BytesPerPixel;
    for (int y = 0; y < a->h; ++y) {
        if (std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<Uint8*>(b->pixels) + y * b->pitch, row) != 0) {
            return false;
        }
    }
    return true;
}

bool Warned(const std::string& about) {
    for (const std::string& line : log::TakeRecent()) {
        // The prefix must stand at the start of the line, while the wanted text may be anywhere in
        // it. An empty text is found in every string, so Warned("") asks whether the cache gave
        // any warning.
        if (line.rfind("warning: picture cache: ", 0) == 0 &&
            line.find(about) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(PictureCache, WhatComesBackIsWhatWasKeptByteForByte) {
    TempFolder folder;
    PictureCache cache(folder.path());
    const struct {
        const char* name;
        SurfacePtr picture;
    } cases[] = {
        {"runs, changes and see-through rows", Sample(301, 97)},
        {"one pixel", Sample(1, 1)},
        {"one colour", Sample(64, 2)},
        {"a full screen", Sample(1080, 1920)},
    };
    // Counts up with the cases, so they are kept under recipes 1 to 4. The lookups below rely on
    // this: recipe 1 is cases[0], and 99 was never kept.
    uint64_t recipe = 1;
    for (const auto& c : cases) {
        ASSERT_TRUE(cache.Keep("sample", kVersion, recipe, c.picture.get())) << c.name;
        const SurfacePtr back = cache.Find("sample", kVersion, recipe);
        EXPECT_TRUE(SamePixels(back.get(), c.picture.get())) << c.name;
        ++recipe;
    }
    // Another cache on the same folder (the next run) finds them too, and nothing else.
    PictureCache next(folder.path());
    EXPECT_TRUE(SamePixels(next.Find("sample", kVersion, 1).get(), cases[0].picture.get()));
    EXPECT_EQ(next.Find("sample", kVersion, 99), nullptr);
    EXPECT_EQ(next.Find("other", kVersion, 1), nullptr);
}

TEST(PictureCache, ADamagedOrForeignFileIsRemovedWithAWarningAndTheNextKeepReplacesIt) {
    // Each damage function gets the whole file as a string and returns what is written back in its
    // place. The warning is a part of the message expected for that kind of damage, so a file
    // rejected for a different reason fails the case.
    const struct {
        const char* name;
        std::function<std::string(std::string)> damage;
        const char* warning;
    } cases[] = {
        {"cut to half", [](std::string b) { return b.substr(0, b.size() / 2); }, "cut short"},
        {"cut to its header", [](std::string b) { return b.substr(0, 48); }, "cut short"},
        {"cut inside its header", [](std::string b) { return b.substr(0, 20); }, "not a kept"},
        {"empty", [](std::string) { return std::string(); }, "not a kept"},
        {"longer", [](std::string b) { return b + "more"; }, "too long"},
        {"a pixel changed",
         [](std::string b) {
             // The length stays the same, so the size checks have nothing to object to and only
             // the checksum can tell.
             b[b.size() - 3] ^= 0x10;
             return b;
         },
         "checksum"},
        {"its width changed",
         [](std::string b) {
             // This byte lies within the first 48, which the cases above treat as the header.
             // Expecting a checksum warning here means that the checksum must cover the picture's
             // size as well as its pixels.
             b[24] ^= 0x01;
             return b;
         },
         "checksum"},
        {"another program's file",
         [](std::string) { return std::string("\x89PNG\r\n\x1a\n and the rest of a picture"); },
         "not a kept"},
    };
    const SurfacePtr picture = Sample(40, 30);
    for (const auto& c : cases) {
        TempFolder folder;
        PictureCache cache(folder.path());
        ASSERT_TRUE(cache.Keep("sample", kVersion, 7, picture.get()));
        const std::filesystem::path file = cache.FileFor("sample", 7);
        const std::string relative = file.filename().string();
        folder.Write(relative, c.damage(folder.Read(relative)));
        // Throws away what was logged up to here, so that Warned sees only what the following Find
        // has to say.
        log::TakeRecent();
        EXPECT_EQ(cache.Find("sample", kVersion, 7), nullptr) << c.name;
        EXPECT_TRUE(Warned(c.warning)) << c.name;
        EXPECT_FALSE(std::filesystem::exists(file)) << c.name << ": the damaged file stays";
        // Keeping the picture again under the same recipe shows that the rejected file leaves
        // nothing behind that blocks its replacement.
        ASSERT_TRUE(cache.Keep("sample", kVersion, 7, picture.get())) << c.name;
        EXPECT_TRUE(SamePixels(cache.Find("sample", kVersion, 7).get(), picture.get())) << c.name;
    }
}

TEST(PictureCache, AnotherVersionOrRecipeMissesAndAStaleFileIsMadeAnew) {
    TempFolder folder;
    PictureCache cache(folder.path());
    const SurfacePtr old = Sample(20, 20);
    ASSERT_TRUE(cache.Keep("sample", kVersion, 5, old.get()));
    // The same picture's file under another recipe's name is not that recipe's picture.
    std::filesystem::copy_file(cache.FileFor("sample", 5), cache.FileFor("sample", 6));
    EXPECT_EQ(cache.Find("sample", kVersion, 6), nullptr);

    log::TakeRecent();
    // The order of these two lookups matters. The one with the newer version meets the stale file
    // and removes it, so the one after it, with the version the file was kept under, has nothing
    // left to find.
    EXPECT_EQ(cache.Find("sample", kVersion + 1, 5), nullptr);
    EXPECT_FALSE(Warned("")) << "a picture of an older build is not damage";
    EXPECT_EQ(cache.Find("sample", kVersion, 5), nullptr) << "the stale file is gone";
    // One row taller than the old picture, so getting the old one back would fail the comparison
    // on height alone.
    const SurfacePtr made = Sample(20, 21);
    ASSERT_TRUE(cache.Keep("sample", kVersion + 1, 5, made.get()));
    EXPECT_TRUE(SamePixels(cache.Find("sample", kVersion + 1, 5).get(), made.get()));
}

TEST(PictureCache, AFolderThatCannotBeWrittenOnlyMisses) {
    TempFolder folder;
    folder.Write("file", "a file where the folder would be");
    const SurfacePtr picture = Sample(8, 8);
    // Two folders that can't be used: one whose parent is a regular file, so it can't be created,
    // and the empty path.
    for (const std::filesystem::path& where : {folder / "file" / "pictures", {}}) {
        PictureCache cache(where);
        EXPECT_FALSE(cache.Keep("sample", kVersion, 1, picture.get())) << where;
        EXPECT_EQ(cache.Find("sample", kVersion, 1), nullptr) << where;
    }
    // The one entry is the file written at the start, so the failed attempts left nothing in the
    // folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(PictureCache, OverItsBudgetTheLeastRecentlyUsedPicturesGoFirst) {
    TempFolder folder;
    const SurfacePtr picture = Sample(100, 100);  // about 27 KB kept
    {
        PictureCache filling(folder.path());
        for (uint64_t recipe = 1; recipe <= 4; ++recipe) {
            ASSERT_TRUE(filling.Keep("sample", kVersion, recipe, picture.get()));
        }
    }
    // Kept in order 1 to 4; then 1 was drawn again, so 2 is the least recently used.
    const auto now = std::filesystem::file_time_type::clock::now();
    // The budget is three times the size of one kept file, measured before this cache is opened.
    // The temporary cache only supplies the file's path.
    PictureCache cache(folder.path(), 3 * std::filesystem::file_size(
                                              PictureCache(folder.path()).FileFor("sample", 1)));
    for (uint64_t recipe = 1; recipe <= 4; ++recipe) {
        // Real writes could come too close together to be put in order, so the times are set by
        // hand: recipe 1 becomes 9 minutes old, 2 is 8, 3 is 7 and 4 is 6.
        std::filesystem::last_write_time(cache.FileFor("sample", recipe),
                                         now - std::chrono::minutes(10 - static_cast<int>(recipe)));
    }
    // Has to follow the setting of the times, as it is this lookup that makes recipe 1 recent.
    // From the oldest use on, the order is then 2, 3, 4, 1; keeping 5 makes five files for a
    // budget of three, so 2 and 3 go.
    ASSERT_NE(cache.Find("sample", kVersion, 1), nullptr);
    ASSERT_TRUE(cache.Keep("sample", kVersion, 5, picture.get()));
    std::vector<uint64_t> left;
    for (uint64_t recipe = 1; recipe <= 5; ++recipe) {
        if (std::filesystem::exists(cache.FileFor("sample", recipe))) {
            left.push_back(recipe);
        }
    }
    EXPECT_EQ(left, (std::vector<uint64_t>{1, 4, 5}));
}

// A canvas with the kinds of shapes a start makes: a full-screen gradient and a large panel with
// a soft shadow and an outline. Returns the frame drawn with pictures kept in `pictures`.
SurfacePtr DrawShapes(const std::filesystem::path& pictures) {
    // Runtime and driver are built anew in each call, so the folder is what carries pictures from
    // one call to the next.
    Runtime runtime(testing::Toolkit::Classes(), testing::Toolkit::Options(HALVORN_SOURCE_ASSETS));
    DriverOptions options;
    options.screen = ScreenOptions{true, 540, 960};
    options.pictureCache = pictures;
    Driver driver(runtime, options);
    Object* canvas = runtime.CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    Object* background = runtime.CreateObject("Background", canvas);
    background->AddComponent<RectTransform>()->SetOffsets({-540, -960}, {540, 960});
    Shape* sky = background->AddComponent<Shape>();
    sky->Top = {0.2f, 0.3f, 0.7f, 1};
    sky->Bottom = {0.9f, 0.6f, 0.4f, 1};
    Object* panel = runtime.CreateObject("Panel", canvas);
    panel->AddComponent<RectTransform>()->SetOffsets({-400, -500}, {400, 500});
    Shape* card = panel->AddComponent<Shape>();
    card->Radius = 48;
    card->Top = {1, 1, 1, 0.95f};
    card->Bottom = {0.93f, 0.9f, 0.85f, 0.95f};
    card->OutlineWidth = 6;
    card->OutlineColor = {0.3f, 0.2f, 0.5f, 1};
    card->ShadowColor = {0, 0, 0, 0.4f};
    card->ShadowSoftness = 24;
    card->ShadowOffset = {0, -12};
    // The screenshot is asked for before the frame runs and collected after it.
    driver.RequestScreenshot();
    driver.RunFrame(1.0 / 60);
    return driver.TakeScreenshot();
}

std::vector<std::filesystem::path> Kept(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files.push_back(entry.path());
    }
    // A directory is listed in no particular order. Sorting lets two listings be compared directly
    // and gives the pixel hash below a fixed order of files.
    std::sort(files.begin(), files.end());
    return files;
}

// The recipe a kept shape's file is named by ("shape-<hex>.pic").
uint64_t RecipeOf(const std::filesystem::path& file) {
    // Skips the six characters of "shape-" and reads the rest as hexadecimal: "shape-1f.pic" gives
    // 31. A name without hex digits there makes stoull throw.
    return std::stoull(file.stem().string().substr(6), nullptr, 16);
}

TEST(PictureCache, AShapeDrawnFromTheCacheIsTheShapeMadeAndTheCacheIsWhatIsDrawn) {
    TempFolder folder;
    const SurfacePtr unkept = DrawShapes({});
    const SurfacePtr cold = DrawShapes(folder.path());
    const std::vector<std::filesystem::path> files = Kept(folder.path());
    ASSERT_EQ(files.size(), 2u);
    const SurfacePtr warm = DrawShapes(folder.path());
    EXPECT_TRUE(SamePixels(unkept.get(), cold.get()));
    EXPECT_TRUE(SamePixels(cold.get(), warm.get()));
    EXPECT_EQ(Kept(folder.path()), files) << "a warm start keeps nothing new";

    // Damaged files: made again, the same picture, and kept again.
    for (const std::filesystem::path& file : files) {
        // Four bytes less is enough to make a file unusable, while its name, and so its recipe,
        // stays as it was.
        std::filesystem::resize_file(file, std::filesystem::file_size(file) - 4);
    }
    EXPECT_TRUE(SamePixels(DrawShapes(folder.path()).get(), cold.get()));
    PictureCache cache(folder.path());
    for (const std::filesystem::path& file : files) {
        // The right pixels on screen would not show that the files were repaired; finding each
        // recipe again does.
        EXPECT_NE(cache.Find("shape", Shape::kArtVersion, RecipeOf(file)), nullptr) << file;
    }

    // What is kept is what is drawn: a plain picture kept in their place shows.
    for (const std::filesystem::path& file : files) {
        const SurfacePtr found = cache.Find("shape", Shape::kArtVersion, RecipeOf(file));
        // Filling the found surface in place keeps its size and format, so only the colour differs
        // from what the shape would make.
        SDL_FillRect(found.get(), nullptr, 0xff00ff00u);
        ASSERT_TRUE(cache.Keep("shape", Shape::kArtVersion, RecipeOf(file), found.get()));
    }
    const SurfacePtr green = DrawShapes(folder.path());
    // SamePixels is false for a null surface, so without this check a missing screenshot would
    // pass the next expectation.
    ASSERT_NE(green, nullptr);
    EXPECT_FALSE(SamePixels(green.get(), cold.get()));
}

// Kept pictures are drawn as they are on the next start, so a change to the pixels a shape makes
// must come with a new Shape::kArtVersion. A hash of the pictures made, per version.
TEST(PictureCache, TheShapesPixelsChangeOnlyWithANewArtVersion) {
    TempFolder folder;
    DrawShapes(folder.path());
    PictureCache cache(folder.path());
    uint64_t hash = 1469598103934665603ull;
    for (const std::filesystem::path& file : Kept(folder.path())) {
        const SurfacePtr picture = cache.Find("shape", Shape::kArtVersion, RecipeOf(file));
        ASSERT_NE(picture, nullptr);
        for (int y = 0; y < picture->h; ++y) {
            const Uint8* row = static_cast<Uint8*>(picture->pixels) + y * picture->pitch;
            for (int x = 0; x < picture->w * 4; ++x) {
                // Each byte is mixed in before the multiplication, which wraps at 64 bits, so the
                // order of the bytes counts as well as their values. Row padding is left out, as
                // its contents are not part of the picture.
                hash = (hash ^ row[x]) * 1099511628211ull;
            }
        }
    }
    const struct {
        uint32_t version;
        uint64_t hash;
    } kPinned = {1, 0x164df95b6f6e1573};
    EXPECT_EQ(Shape::kArtVersion, kPinned.version);
    EXPECT_EQ(hash, kPinned.hash)
        << "the shapes' pixels changed: raise Shape::kArtVersion and pin the new hash here";
}

}  // namespace
}  // namespace platform
