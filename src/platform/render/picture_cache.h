#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <SDL.h>

#include "platform/render/surface.h"

namespace platform {

// Pictures made by code, kept on disk between runs, so that a start draws them instead of making
// them again (a full-screen gradient or a large panel with a soft shadow takes tens of
// milliseconds to make).
//
// A picture is filed under its kind and the key of its recipe (every input that shapes its
// pixels) and carries the version of the code that made it: the maker raises its version whenever
// the same recipe would give other pixels, and pictures of another version are made anew. Each
// file holds a header (its format, version, recipe, size and a checksum) and the pixels, runs of
// equal pixels stored once. A file that is damaged, cut short or not one of ours is never drawn:
// it is removed with a warning and the picture is made again. Files are written to a temporary
// file and renamed, so a reader never sees half of one. A folder that cannot be written only costs
// the time of making the pictures. The folder is kept under a budget, the least recently used
// pictures going first.
class PictureCache {
  public:
    // The format of the files; a file of another format is not read.
    static constexpr uint32_t kFormat = 1;
    // The most the folder holds before the least recently used pictures are removed.
    static constexpr uint64_t kBudgetBytes = 32ull << 20;

    // An empty folder keeps nothing: Find always misses and Keep does nothing. The budget is
    // enforced at the first Keep.
    explicit PictureCache(std::filesystem::path folder = {}, uint64_t budgetBytes = kBudgetBytes);

    bool enabled() const { return !folder_.empty(); }
    const std::filesystem::path& folder() const { return folder_; }
    // The file a picture of this kind and recipe is kept in.
    std::filesystem::path FileFor(std::string_view kind, uint64_t recipe) const;

    // The picture this recipe made at this version, in the toolkit's pixel format; null when none
    // is kept, or when the kept one is damaged, foreign or of another version (its file is then
    // removed, for Keep to replace).
    SurfacePtr Find(std::string_view kind, uint32_t version, uint64_t recipe);
    // Keeps a picture in the toolkit's pixel format; false when it cannot be written.
    bool Keep(std::string_view kind, uint32_t version, uint64_t recipe, SDL_Surface* picture);

  private:
    void TrimOnce();

    std::filesystem::path folder_;
    uint64_t budget_;
    bool trimmed_ = false;
};

}  // namespace platform
