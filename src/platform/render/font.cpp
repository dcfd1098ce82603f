/*
 * Turns font records into assets that carry only a checked file path, and keeps a process-wide
 * cache of faces opened from such paths. Get and Glyphs both go through OpenFace, which finds or
 * opens the entry for a file and pixel size and stamps it as just used. That stamp decides which
 * entry is closed when room is needed. Glyph sets hang from their face's entry and go away with
 * it.
 */
#include "platform/render/font.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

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
            // Passing ec makes the check return false instead of throwing, so an unreadable path
            // ends in the same error text as a missing file.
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
        std::string file;
        int size = 0;
        TTF_Font* font = nullptr;
        uint64_t used = 0;  // when it was last asked for
        // By rim width; the letters themselves first.
        std::vector<std::pair<int, std::unique_ptr<GlyphSet>>> glyphs;
    };
    // An entry's font and glyph sets belong to this cache; callers only borrow the pointers.
    std::vector<Open> open;
    uint64_t asked = 0;
    Cache() {
        TTF_Init();
        // OpenFace makes room before it adds, so the vector never outgrows this reservation and
        // adding an entry does not move the others.
        open.reserve(kMostOpen + 1);
    }
    ~Cache() {
        for (Open& entry : open) {
            // A GlyphSet keeps the raw font pointer, so the sets go before their font is closed,
            // and TTF_Quit runs only after the last font.
            entry.glyphs.clear();
            TTF_CloseFont(entry.font);
        }
        TTF_Quit();
    }
    Open* Find(std::string_view file, int size) {
        for (Open& entry : open) {
            if (entry.size == size && entry.file == file) {
                // The counter only grows, so a larger stamp means a more recent request.
                entry.used = ++asked;
                return &entry;
            }
        }
        return nullptr;
    }
    // Closes the font asked for least recently.
    void CloseOldest() {
        // With stamps 5, 9 and 7 the entry stamped 5 is closed. Erasing shifts the later entries
        // down, so an Open pointer taken earlier must not be used after this.
        auto oldest = std::min_element(
            open.begin(), open.end(), [](const Open& a, const Open& b) { return a.used < b.used; });
        if (oldest != open.end()) {
            oldest->glyphs.clear();
            TTF_CloseFont(oldest->font);
            open.erase(oldest);
        }
    }
    size_t GlyphBytes() const {
        size_t bytes = 0;
        for (const Open& entry : open) {
            for (const auto& [outline, set] : entry.glyphs) {
                bytes += set->bytes();
            }
        }
        return bytes;
    }
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// The pointer holds until a later call has to close a face. The entry is never null, but its font
// is null when even the default file cannot be opened.
Cache::Open* OpenFace(std::string_view file, int pixelSize) {
    Cache& cache = TheCache();
    // Sizes below 1 become 1 before the lookup, so 0 and -3 share one entry.
    const int size = pixelSize < 1 ? 1 : pixelSize;
    const std::string_view name = file.empty() ? std::string_view(DefaultFile()) : file;
    if (Cache::Open* found = cache.Find(name, size)) {
        return found;
    }
    if (cache.open.size() >= kMostOpen) {
        cache.CloseOldest();
    }
    const std::string path(name);
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (font == nullptr && path != DefaultFile()) {
        log::Warning("font " + path + " cannot be opened: " + TTF_GetError());
        // The second call has the default path, which fails the test above, so the fallback goes
        // one level deep at most. The entry is kept under the default file's name.
        return OpenFace(DefaultFile(), size);
    }
    if (font != nullptr) {
        // Full hinting changes glyph shapes with the size; light hinting keeps texts steady
        // while a scale animation runs.
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    Cache::Open entry;
    entry.file = path;
    entry.size = size;
    entry.font = font;
    entry.used = ++cache.asked;
    cache.open.push_back(std::move(entry));
    return &cache.open.back();
}

}  // namespace

const std::string& DefaultFile() {
    static const std::string file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    return file;
}

TTF_Font* Get(std::string_view file, int pixelSize) {
    return OpenFace(file, pixelSize)->font;
}

GlyphSet* Glyphs(std::string_view file, int pixelSize, int outline) {
    Cache::Open* face = OpenFace(file, pixelSize);
    if (face->font == nullptr) {
        return nullptr;
    }
    // The outline is part of what identifies a set: the same face asked for with rims 0 and 3
    // keeps two sets.
    for (auto& [width, set] : face->glyphs) {
        if (width == outline) {
            return set.get();
        }
    }
    Cache& cache = TheCache();
    // The total is checked only when a new set is about to be made. The face being served keeps
    // its own sets, so the total can stay above the budget. Pointers to other faces' sets end
    // here.
    if (cache.GlyphBytes() > kGlyphBudget) {
        for (Cache::Open& other : cache.open) {
            if (&other != face) {
                other.glyphs.clear();
            }
        }
    }
    // Each set lives behind its own unique_ptr, so its address stays the same when this vector
    // grows.
    face->glyphs.emplace_back(outline, std::make_unique<GlyphSet>(face->font, outline));
    return face->glyphs.back().second.get();
}

size_t OpenCount() {
    return TheCache().open.size();
}

size_t GlyphBytes() {
    return TheCache().GlyphBytes();
}

}  // namespace fonts
}  // namespace platform
