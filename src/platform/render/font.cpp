#include "platform/render/font.h"

#include <algorithm>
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
            if (!std::filesystem::is_regular_file(file, ec)) {
                error = "fonts/" + std::string(name) + ".json: no font file " + file.string();
                return nullptr;
            }
            return std::make_unique<FontAsset>(std::string(name), file.string());
        });
}

namespace fonts {

namespace {

// A font open at one size holds its face, shaping tables and glyph cache (a few hundred KB), and
// a text that scales in an animation asks for a new size at each frame: only the sizes used last
// stay open.
constexpr size_t kMostOpen = 12;

struct Cache {
    struct Open {
        TTF_Font* font = nullptr;
        uint64_t used = 0;  // when it was last asked for
    };
    std::map<std::pair<std::string, int>, Open> open;
    uint64_t asked = 0;
    Cache() { TTF_Init(); }
    ~Cache() {
        for (auto& [key, entry] : open) {
            TTF_CloseFont(entry.font);
        }
        TTF_Quit();
    }
    // Closes the font asked for least recently.
    void CloseOldest() {
        auto oldest = std::min_element(open.begin(), open.end(), [](const auto& a, const auto& b) {
            return a.second.used < b.second.used;
        });
        if (oldest != open.end()) {
            TTF_CloseFont(oldest->second.font);
            open.erase(oldest);
        }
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

TTF_Font* Get(const std::string& file, int pixelSize) {
    Cache& cache = TheCache();
    const int size = pixelSize < 1 ? 1 : pixelSize;
    const auto key = std::make_pair(file.empty() ? DefaultFile() : file, size);
    if (auto it = cache.open.find(key); it != cache.open.end()) {
        it->second.used = ++cache.asked;
        return it->second.font;
    }
    if (cache.open.size() >= kMostOpen) {
        cache.CloseOldest();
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
    cache.open[key] = {font, ++cache.asked};
    return font;
}

size_t OpenCount() {
    return TheCache().open.size();
}

}  // namespace fonts
}  // namespace platform
