/*
 * Supplies picture assets by name and writes surfaces out as PNG files. A request looks for a PNG
 * in the asset folder first and falls back to a table of recipes that draw the picture in code.
 * Either way the result is a Picture, which scans its pixels once to learn whether it can be drawn
 * without blending. Saving is separate: it converts to a byte layout PNG accepts, then hands the
 * rows to libpng.
 */
#include "platform/render/picture.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>

#include <SDL_image.h>
#include <png.h>

#include "platform/render/drawn_pictures.h"

namespace platform {

namespace {

// Being a local static, the table exists from the first call on, whoever makes it. std::less<>
// lets find take a string_view without building a string.
std::map<std::string, PictureRecipe, std::less<>>& Recipes() {
    static std::map<std::string, PictureRecipe, std::less<>> recipes;
    return recipes;
}

// Expects 32-bit pixels with alpha in the top byte. It stops at the first pixel below 255, so only
// fully opaque pictures are read to the end.
bool AllOpaque(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row = PixelRow(s, y);
        for (int x = 0; x < s->w; ++x) {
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
    // These 24 bytes are the 8-byte signature, the first chunk's length and type (4 each), then
    // width and height (4 each), which puts the sides at offsets 16 and 20.
    unsigned char header[24] = {};
    const bool whole = SDL_RWread(in, header, 1, sizeof header) == sizeof header;
    // Back to the first byte, since both the signature check and the decoder read from the current
    // position.
    SDL_RWseek(in, 0, RW_SEEK_SET);
    if (!whole || !IMG_isPNG(in)) {
        SDL_RWclose(in);
        why = "not a PNG picture";
        return nullptr;
    }
    // PNG stores numbers with the high byte first: 00 00 04 38 gives 4 * 256 + 56 = 1080.
    auto side = [&](int at) {
        return uint32_t{header[at]} << 24 | uint32_t{header[at + 1]} << 16 |
               uint32_t{header[at + 2]} << 8 | uint32_t{header[at + 3]};
    };
    // A side of exactly 8192 passes. At four bytes a pixel the largest picture then takes 256 MB.
    if (side(16) > kLargestSide || side(20) > kLargestSide) {
        SDL_RWclose(in);
        why = "a picture of " + std::to_string(side(16)) + " x " + std::to_string(side(20)) +
              " pixels (at most " + std::to_string(kLargestSide) + " on a side)";
        return nullptr;
    }
    // The loader leaves the stream open, so it is closed here whether or not decoding worked.
    SurfacePtr loaded(IMG_LoadPNG_RW(in));
    SDL_RWclose(in);
    if (!loaded) {
        why = std::string("cannot be read: ") + IMG_GetError();
    }
    return loaded;
}

}  // namespace

Picture::Picture(std::string name, SurfacePtr pixels)
    : Asset(std::move(name)), pixels_(std::move(pixels)) {
    // Without pixels the picture counts as not opaque, and the scan is skipped.
    opaque_ = pixels_ && AllOpaque(pixels_.get());
}

// A later recipe replaces an earlier one of the same name.
void AddPictureRecipe(std::string name, PictureRecipe recipe) {
    Recipes()[std::move(name)] = std::move(recipe);
}

void RegisterPictureKind(Assets& assets) {
    static std::once_flag art;
    // Registering the kind with a second Assets does not add the art again, so recipes that
    // replaced some of it in between stay in place.
    std::call_once(art, AddDrawnPictures);
    assets.RegisterKind(
        std::string(Picture::kKind),
        [](Assets& all, std::string_view name, std::string& error) -> std::unique_ptr<Asset> {
            const std::filesystem::path file =
                all.root() / "pictures" / (std::string(name) + ".png");
            std::error_code ec;
            // A file that exists but cannot be loaded is an error; the recipe of that name is not
            // tried in its place.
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

namespace {

// Writes rows of 8-bit RGB or RGBA pixels; false on any failure (libpng reports by jumping back
// here, so nothing with a destructor lives in this function).
bool WritePng(FILE* file, const SDL_Surface* s, bool alpha) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // An error in any libpng call below lands here a second time with a nonzero value. png and
    // info are set before this point and not changed after it, so they can still be used to free
    // both structs.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    // A screenshot is written while the game runs: the quickest compression, one cheap filter,
    // for a file somewhat larger than the smallest.
    png_set_compression_level(png, 1);
    // This filter stores each byte as its difference from the same channel of the pixel to the
    // left, which needs no other row.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(s->w), static_cast<png_uint_32>(s->h), 8,
                 alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, not by width, because a surface may pad its rows.
        png_write_row(
            png, static_cast<png_const_bytep>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool SavePng(SDL_Surface* surface, const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error != nullptr) {
            *error = why;
        }
        return false;
    };
    if (surface == nullptr) {
        return fail("nothing to save");
    }
    const bool alpha = surface->format->Amask != 0;
    // Both formats name byte order in memory, R first, on any machine, which is the order PNG rows
    // need.
    const Uint32 format = alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    SurfacePtr converted;
    if (surface->format->format != format) {
        // Converting before the file is opened means that a failure here leaves an existing file
        // at path untouched.
        converted.reset(SDL_ConvertSurfaceFormat(surface, format, 0));
        if (!converted) {
            return fail(SDL_GetError());
        }
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return fail("cannot write " + path);
    }
    const bool written = WritePng(file, converted ? converted.get() : surface, alpha);
    // Buffered bytes may reach the disk only on closing, so a full disk can show up here first.
    // The file is closed even when writing failed.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        return fail("cannot write the picture to " + path);
    }
    return true;
}

}  // namespace platform
