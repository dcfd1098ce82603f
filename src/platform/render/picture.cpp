/*
 * Finds a picture by name and hands it out as an asset. A PNG in the pictures folder comes first,
 * then a recipe from a process-wide table that draws it in code. Both ways end in a Picture that
 * owns its pixels and knows whether they are all opaque. SavePng goes the other way, from a
 * surface to a file.
 */
#include "platform/render/picture.h"

#include <filesystem>
#include <map>
#include <mutex>

#include <SDL_image.h>

#include "platform/render/drawn_pictures.h"

namespace platform {

namespace {

// A local static is ready at its first use, whenever that comes. The transparent std::less<> lets
// find take a string_view without building a string.
std::map<std::string, PictureRecipe, std::less<>>& Recipes() {
    static std::map<std::string, PictureRecipe, std::less<>> recipes;
    return recipes;
}

bool AllOpaque(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row = PixelRow(s, y);
        for (int x = 0; x < s->w; ++x) {
            // Alpha is the top byte: 0x80ffffff gives 128, which ends the search at once. A
            // surface with no pixels counts as opaque.
            if ((row[x] >> 24) != 255) {
                return false;
            }
        }
    }
    return true;
}

// A picture file is read as a PNG and nothing else: the decoders of other formats, which the
// image library would pick by the file's first bytes, are never reached. Its header's size is
// checked before any pixel is decoded, so that a file cannot ask for gigabytes.
SurfacePtr LoadPng(const std::filesystem::path& file, std::string& why) {
    constexpr uint32_t kLargestSide = 8192;
    SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
    if (in == nullptr) {
        why = std::string("cannot be read: ") + SDL_GetError();
        return nullptr;
    }
    // A PNG starts with an 8 byte signature, then the length and type of its first chunk, then
    // width at byte 16 and height at byte 20, so 24 bytes are enough.
    unsigned char header[24] = {};
    const bool whole = SDL_RWread(in, header, 1, sizeof header) == sizeof header;
    // The read moved the stream; the format check and the decoder both need it back at the start.
    SDL_RWseek(in, 0, RW_SEEK_SET);
    if (!whole || !IMG_isPNG(in)) {
        SDL_RWclose(in);
        why = "not a PNG picture";
        return nullptr;
    }
    auto side = [&](int at) {
        // The bytes are big-endian: 0, 0, 1, 44 make 300. Widening each to uint32_t first keeps
        // the shift by 24 out of the sign bit of an int.
        return uint32_t{header[at]} << 24 | uint32_t{header[at + 1]} << 16 |
               uint32_t{header[at + 2]} << 8 | uint32_t{header[at + 3]};
    };
    // A side of 8192 passes and 8193 does not. At four bytes a pixel the largest picture takes 256
    // MiB.
    if (side(16) > kLargestSide || side(20) > kLargestSide) {
        SDL_RWclose(in);
        why = "a picture of " + std::to_string(side(16)) + " x " + std::to_string(side(20)) +
              " pixels (at most " + std::to_string(kLargestSide) + " on a side)";
        return nullptr;
    }
    SurfacePtr loaded(IMG_LoadPNG_RW(in));
    // The decoder leaves the stream open, so it is closed here whether or not decoding worked.
    SDL_RWclose(in);
    if (!loaded) {
        why = std::string("cannot be read: ") + IMG_GetError();
    }
    return loaded;
}

}  // namespace

Picture::Picture(std::string name, SurfacePtr pixels)
    : Asset(std::move(name)), pixels_(std::move(pixels)) {
    // Worked out once, so the pixels must not change afterwards. Without pixels the picture counts
    // as not opaque.
    opaque_ = pixels_ && AllOpaque(pixels_.get());
}

void AddPictureRecipe(std::string name, PictureRecipe recipe) {
    // A name added again replaces the earlier recipe.
    Recipes()[std::move(name)] = std::move(recipe);
}

void RegisterPictureKind(Assets& assets) {
    static std::once_flag art;
    // Once per process, however many Assets are set up; a repeat would overwrite recipes added
    // since under the same names.
    std::call_once(art, AddDrawnPictures);
    assets.RegisterKind(
        std::string(Picture::kKind),
        [](Assets& all, std::string_view name, std::string& error) -> std::unique_ptr<Asset> {
            const std::filesystem::path file =
                all.root() / "pictures" / (std::string(name) + ".png");
            std::error_code ec;
            // A file hides a recipe of the same name, and a file that fails to load is an error,
            // with no fallback to the recipe.
            if (std::filesystem::is_regular_file(file, ec)) {
                std::string why;
                SurfacePtr loaded = LoadPng(file, why);
                if (!loaded) {
                    error = "pictures/" + std::string(name) + ".png: " + why;
                    return nullptr;
                }
                return std::make_unique<Picture>(std::string(name), ConvertSurface(loaded.get()));
            }
            const auto recipe = Recipes().find(name);
            if (recipe == Recipes().end()) {
                error = "no picture is named \"" + std::string(name) + "\"";
                return nullptr;
            }
            SurfacePtr drawn = recipe->second();
            if (!drawn) {
                error = "the picture \"" + std::string(name) + "\" could not be drawn";
                return nullptr;
            }
            return std::make_unique<Picture>(std::string(name), std::move(drawn));
        });
}

bool SavePng(SDL_Surface* surface, const std::string& path, std::string* error) {
    // A null surface fails before the library is called, so its message is chosen separately
    // below.
    if (surface == nullptr || IMG_SavePNG(surface, path.c_str()) != 0) {
        if (error != nullptr) {
            *error = surface == nullptr ? "nothing to save" : IMG_GetError();
        }
        return false;
    }
    return true;
}

}  // namespace platform
