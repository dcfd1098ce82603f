#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/assets.h"
#include "platform/render/surface.h"

namespace platform {

// A named picture: pixels in the toolkit's format. Games compare pictures by name (two cards
// match when their faces are the same picture).
class Picture : public Asset {
  public:
    static constexpr std::string_view kKind = "picture";
    Picture(std::string name, SurfacePtr pixels);
    std::string_view kind() const override { return kKind; }

    SDL_Surface* surface() const { return pixels_.get(); }
    int width() const { return pixels_ ? pixels_->w : 0; }
    int height() const { return pixels_ ? pixels_->h : 0; }
    // No pixel is see-through: drawn without blending, which is several times faster.
    bool opaque() const { return opaque_; }

  private:
    SurfacePtr pixels_;
    bool opaque_ = false;
};

// Code that draws a picture of a given name: a fresh surface, or null on failure.
using PictureRecipe = std::function<SurfacePtr()>;

// Makes "picture" a kind of asset: assets/pictures/NAME.png when the file exists, otherwise the
// recipe of that name from the catalogue of drawn pictures.
void RegisterPictureKind(Assets& assets);
// Adds a recipe to the process-wide catalogue (the toolkit's own art registers at start).
void AddPictureRecipe(std::string name, PictureRecipe recipe);

// Writes a surface as a PNG file; false with a reason in error.
bool SavePng(SDL_Surface* surface, const std::string& path, std::string* error = nullptr);

}  // namespace platform
