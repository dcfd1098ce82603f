#pragma once

#include <string>
#include <string_view>

#include <SDL_ttf.h>

#include "platform/core/assets.h"
#include "platform/core/reflection.h"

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
TTF_Font* Get(const std::string& file, int pixelSize);
const std::string& DefaultFile();
// How many are open now: only the sizes asked for last stay open, the others are opened again
// when asked for.
size_t OpenCount();
}  // namespace fonts

}  // namespace platform
