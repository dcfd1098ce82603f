#pragma once

#include <string>
#include <string_view>

#include <SDL_ttf.h>

#include "platform/core/assets.h"
#include "platform/core/reflection.h"
#include "platform/render/glyph_set.h"

namespace platform {

// A TrueType face, from assets/fonts/NAME.json: { "File": "/usr/share/fonts/.../DejaVuSans.ttf" }.
// A relative File is taken from the asset folder.
class FontAsset : public Asset {
  public:
    static constexpr std::string_view kKind = "font";
    struct Data {
        std::string File;
        static void Describe(RecordBuilder<Data>& r);
    };
    FontAsset(std::string name, std::string file)
        : Asset(std::move(name)), file_(std::move(file)) {}
    std::string_view kind() const override { return kKind; }
    const std::string& file() const { return file_; }

  private:
    std::string file_;
};

void RegisterFontKind(Assets& assets);

// The faces opened so far, one per file and pixel size; shared by every text of the process.
// Fonts whose file is missing fall back to the default face, so text never disappears silently.
namespace fonts {
// An empty file: the default face.
TTF_Font* Get(std::string_view file, int pixelSize);
// The glyphs of that face at that size with a rim of `outline` pixels (0: the letters), kept
// while the face stays open and within a budget shared by every face (kGlyphBudget: past it, the
// glyphs of the other faces are forgotten and drawn again when next asked for). Null when no face
// can be opened.
GlyphSet* Glyphs(std::string_view file, int pixelSize, int outline);
inline constexpr size_t kGlyphBudget = 4u << 20;
const std::string& DefaultFile();
// How many are open now: only the sizes asked for last stay open, the others are opened again
// when asked for.
size_t OpenCount();
// The bytes every kept glyph holds.
size_t GlyphBytes();
}  // namespace fonts

}  // namespace platform
