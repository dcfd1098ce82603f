#include "platform/render/picture.h"

#include <filesystem>
#include <map>
#include <mutex>

#include <SDL_image.h>

#include "platform/render/drawn_pictures.h"

namespace platform {

namespace {

std::map<std::string, PictureRecipe, std::less<>>& Recipes() {
    static std::map<std::string, PictureRecipe, std::less<>> recipes;
    return recipes;
}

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

}  // namespace

Picture::Picture(std::string name, SurfacePtr pixels)
    : Asset(std::move(name)), pixels_(std::move(pixels)) {
    opaque_ = pixels_ && AllOpaque(pixels_.get());
}

void AddPictureRecipe(std::string name, PictureRecipe recipe) {
    Recipes()[std::move(name)] = std::move(recipe);
}

void RegisterPictureKind(Assets& assets) {
    static std::once_flag art;
    std::call_once(art, AddDrawnPictures);
    assets.RegisterKind(
        std::string(Picture::kKind),
        [](Assets& all, std::string_view name, std::string& error) -> std::unique_ptr<Asset> {
            const std::filesystem::path file =
                all.root() / "pictures" / (std::string(name) + ".png");
            std::error_code ec;
            if (std::filesystem::is_regular_file(file, ec)) {
                SurfacePtr loaded(IMG_Load(file.c_str()));
                if (!loaded) {
                    error =
                        "pictures/" + std::string(name) + ".png: cannot be read: " + IMG_GetError();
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
    if (surface == nullptr || IMG_SavePNG(surface, path.c_str()) != 0) {
        if (error != nullptr) {
            *error = surface == nullptr ? "nothing to save" : IMG_GetError();
        }
        return false;
    }
    return true;
}

}  // namespace platform
