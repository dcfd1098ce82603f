/*
 * Turns font records into assets and opens the faces that texts draw with. The asset holds only a
 * checked file path; fonts::Get takes a path and a pixel size and opens the face on first use.
 * Opened faces stay in one process-wide cache until exit.
 */
#include "platform/render/font.h"

#include <filesystem>
#include <map>

#include "platform/core/log.h"
#include "platform/render/asset_file.h"

namespace platform {

void FontAsset::Data::Describe(RecordBuilder<Data>& r) {
    r.Field("File", &Data::File);
}

void RegisterFontKind(Assets& assets) {
    assets.RegisterKind(
        std::string(FontAsset::kKind),
        [](Assets& all, std::string_view name, std::string& error) -> std::unique_ptr<Asset> {
            FontAsset::Data data;
            if (!LoadRecordFile(all, "fonts", name, data, error)) {
                return nullptr;
            }
            std::filesystem::path file = data.File;
            if (file.is_relative()) {
                file = all.root() / file;
            }
            std::error_code ec;
            // The error_code form reports a bad path as false instead of throwing, so the loader
            // can answer with its own message.
            if (!std::filesystem::is_regular_file(file, ec)) {
                error = "fonts/" + std::string(name) + ".json: no font file " + file.string();
                return nullptr;
            }
            return std::make_unique<FontAsset>(std::string(name), file.string());
        });
}

namespace fonts {

namespace {

// Owns every face it holds, so callers of Get must not close them. Faces are closed before
// TTF_Quit, which must come last.
struct Cache {
    std::map<std::pair<std::string, int>, TTF_Font*> open;
    Cache() { TTF_Init(); }
    ~Cache() {
        for (auto& [key, font] : open) {
            TTF_CloseFont(font);
        }
        TTF_Quit();
    }
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

const std::string& DefaultFile() {
    static const std::string file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    return file;
}

// An empty file means the default face, and sizes below 1 become 1. A file that won't open leads
// to one more call with the default; the name check ends the recursion there, so the result is
// null if the default fails too.
TTF_Font* Get(const std::string& file, int pixelSize) {
    Cache& cache = TheCache();
    const int size = pixelSize < 1 ? 1 : pixelSize;
    const auto key = std::make_pair(file.empty() ? DefaultFile() : file, size);
    if (auto it = cache.open.find(key); it != cache.open.end()) {
        return it->second;
    }
    TTF_Font* font = TTF_OpenFont(key.first.c_str(), size);
    if (font == nullptr && key.first != DefaultFile()) {
        log::Warning("font " + key.first + " cannot be opened: " + TTF_GetError());
        return Get(DefaultFile(), size);
    }
    if (font != nullptr) {
        // Full hinting changes glyph shapes with the size; light hinting keeps texts steady
        // while a scale animation runs.
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    cache.open[key] = font;
    return font;
}

}  // namespace fonts
}  // namespace platform
