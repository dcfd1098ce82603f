/*
 * Turns pictures into run-length coded files and back. Keep encodes the pixels, fills in a header
 * and moves a finished file into place; Find reads the same layout back, checking the header, the
 * length, the checksum and the decoded pixel count in that order before it hands out a surface.
 * Both reach a file through FileFor, so kind and recipe alone pick the name, while the version is
 * compared inside the header. Trimming goes by modification time, which Find renews on each hit.
 */
#include "platform/render/picture_cache.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include <unistd.h>

#include "platform/core/log.h"

namespace platform {

namespace {

constexpr char kMagic[8] = {'h', 'a', 'l', 'v', 'p', 'i', 'c', '\n'};
// Larger pictures are not ours: no screen is this large.
constexpr uint32_t kLargestSide = 16384;
// A token's top bit: the next word is repeated; otherwise that many words follow as they are.
constexpr uint32_t kRun = 0x80000000u;
// Both the mask that takes the count out of a token and the largest count a token can carry:
// 0x80000005 is a run of 5.
constexpr uint32_t kMostInToken = 0x7fffffffu;
// Shorter runs are cheaper among the words as they are.
constexpr size_t kShortestRun = 3;

// The machine's own byte order: a cache belongs to the machine that wrote it.
struct FileHeader {
    // Written and read as raw bytes, so moving or resizing a field changes the files and calls for
    // a new kFormat. The magic and the format must stay in front, where they can be told in files
    // of any layout.
    char magic[8];
    uint32_t format;
    uint32_t version;
    uint64_t recipe;
    uint32_t width;
    uint32_t height;
    uint64_t words;     // of the payload that follows
    uint64_t checksum;  // of the size and the payload
};
static_assert(sizeof(FileHeader) == 48);

// Each word is mixed in by xor and multiply, so the order of words counts as well as their values.
// A multiplication carries changes only towards the higher bits; the last step folds the upper
// half back into the lower one.
uint64_t Checksum(uint32_t width, uint32_t height, const uint32_t* words, size_t count) {
    uint64_t h = 0xcbf29ce484222325ull;
    auto add = [&h](uint32_t word) { h = (h ^ word) * 0x100000001b3ull; };
    add(width);
    add(height);
    for (size_t i = 0; i < count; ++i) {
        add(words[i]);
    }
    return h ^ (h >> 32);
}

// Pixels wait as literals from literalStart on until a run long enough is met; that run first
// flushes them, then writes its own two words. Pixels A A A A B C become 0x80000004, A, 2, B, C:
// five words for six pixels. Shorter runs just stay among the waiting literals.
std::vector<uint32_t> Encode(const uint32_t* pixels, size_t count) {
    std::vector<uint32_t> out;
    size_t literalStart = 0;
    auto flushLiterals = [&](size_t end) {
        while (literalStart < end) {
            const size_t n = std::min<size_t>(end - literalStart, kMostInToken);
            out.push_back(static_cast<uint32_t>(n));
            out.insert(out.end(), pixels + literalStart, pixels + literalStart + n);
            literalStart += n;
        }
    };
    size_t i = 0;
    while (i < count) {
        size_t j = i + 1;
        while (j < count && pixels[j] == pixels[i] && j - i < kMostInToken) {
            ++j;
        }
        if (j - i >= kShortestRun) {
            flushLiterals(i);
            out.push_back(kRun | static_cast<uint32_t>(j - i));
            out.push_back(pixels[i]);
            literalStart = j;
        }
        i = j;
    }
    // Whatever follows the last run is still waiting here; without this flush the end of the
    // picture would be lost.
    flushLiterals(count);
    return out;
}

// False when the payload does not make exactly count pixels.
bool Decode(const std::vector<uint32_t>& words, uint32_t* pixels, size_t count) {
    size_t at = 0, filled = 0;
    while (at < words.size()) {
        const uint32_t token = words[at++];
        const size_t n = token & kMostInToken;
        // A count of zero is never written by Encode, and one above the room left would write past
        // the pixels. As filled never exceeds count, the subtraction cannot wrap.
        if (n == 0 || n > count - filled) {
            return false;
        }
        if ((token & kRun) != 0) {
            if (at >= words.size()) {
                return false;
            }
            std::fill_n(pixels + filled, n, words[at++]);
        } else {
            // Compared with the words left rather than by adding to at, so a huge count cannot
            // overflow the test.
            if (n > words.size() - at) {
                return false;
            }
            std::copy_n(words.data() + at, n, pixels + filled);
            at += n;
        }
        filled += n;
    }
    return filled == count;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Sixteen digits, padded with zeros, and the terminator: 0x2a gives 000000000000002a, so names of
// one kind all have the same length.
std::string Hex(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

PictureCache::PictureCache(std::filesystem::path folder, uint64_t budgetBytes)
    : folder_(std::move(folder)), budget_(budgetBytes) {}

std::filesystem::path PictureCache::FileFor(std::string_view kind, uint64_t recipe) const {
    return folder_ / (std::string(kind) + "-" + Hex(recipe) + ".pic");
}

SurfacePtr PictureCache::Find(std::string_view kind, uint32_t version, uint64_t recipe) {
    if (!enabled()) {
        return nullptr;
    }
    const std::filesystem::path path = FileFor(kind, recipe);
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return nullptr;
    }
    // Why the file cannot be drawn: removed, so the picture is made and kept again.
    auto reject = [&](const char* why) -> SurfacePtr {
        // The file is closed before it is removed. A failed removal is ignored: the caller gets
        // null either way.
        file.reset();
        std::error_code ec;
        std::filesystem::remove(path, ec);
        if (why != nullptr) {
            log::Warning("picture cache: " + path.string() + " " + why + "; made again");
        }
        return nullptr;
    };
    FileHeader header{};
    if (std::fread(&header, sizeof header, 1, file.get()) != 1 ||
        std::memcmp(header.magic, kMagic, sizeof kMagic) != 0) {
        return reject("is not a kept picture");
    }
    // Checked before the remaining fields, because their meaning depends on the format.
    if (header.format != kFormat || header.version != version) {
        return reject(nullptr);  // written by another version: not damage, just stale
    }
    if (header.recipe != recipe || header.width == 0 || header.height == 0 ||
        header.width > kLargestSide || header.height > kLargestSide) {
        return reject("is not a kept picture");
    }
    const size_t count = static_cast<size_t>(header.width) * header.height;
    std::error_code ec;
    const uintmax_t bytes = std::filesystem::file_size(path, ec);
    // The word count is bounded before it is multiplied or used to allocate, so a damaged header
    // cannot ask for huge memory. Encode stays well inside the bound: a run saves at least one
    // word, which pays for the literal token that may follow it, so its output is at most count +
    // 1 words.
    if (ec || header.words > 2 * count + 1 ||
        bytes != sizeof header + header.words * sizeof(uint32_t)) {
        return reject("is cut short or too long");
    }
    std::vector<uint32_t> words(header.words);
    if (std::fread(words.data(), sizeof(uint32_t), words.size(), file.get()) != words.size()) {
        return reject("is cut short or too long");
    }
    if (Checksum(header.width, header.height, words.data(), words.size()) != header.checksum) {
        return reject("is damaged (its checksum does not match)");
    }
    SurfacePtr picture =
        NewSurface(static_cast<int>(header.width), static_cast<int>(header.height));
    // Decode fills the pixels as one unbroken array, which needs rows without padding. The file is
    // not at fault here, so it stays.
    if (!picture || picture->pitch != picture->w * 4) {
        return nullptr;
    }
    // The checksum only shows that the words are those written; Decode still checks that they make
    // exactly width × height pixels.
    if (!Decode(words, static_cast<uint32_t*>(picture->pixels), count)) {
        return reject("is damaged (its pixels do not add up)");
    }
    file.reset();
    // Recently used pictures are the last to go when the folder is trimmed.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), ec);
    return picture;
}

bool PictureCache::Keep(std::string_view kind, uint32_t version, uint64_t recipe,
                        SDL_Surface* picture) {
    // Encode reads width × height pixels in one sweep, so a surface with padded rows or another
    // pixel format is refused, as are sizes that Find would reject.
    if (!enabled() || picture == nullptr || picture->format->format != kPixelFormat ||
        picture->pitch != picture->w * 4 || picture->w <= 0 || picture->h <= 0 ||
        static_cast<uint32_t>(picture->w) > kLargestSide ||
        static_cast<uint32_t>(picture->h) > kLargestSide) {
        return false;
    }
    // Runs before the new file is written, so this picture is neither counted nor a candidate for
    // removal.
    TrimOnce();
    std::error_code ec;
    // An error here is not looked at: if the folder is missing, opening the temporary file fails
    // and Keep returns false.
    std::filesystem::create_directories(folder_, ec);
    const std::vector<uint32_t> words =
        Encode(static_cast<const uint32_t*>(picture->pixels),
               static_cast<size_t>(picture->w) * static_cast<size_t>(picture->h));
    FileHeader header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.format = kFormat;
    header.version = version;
    header.recipe = recipe;
    header.width = static_cast<uint32_t>(picture->w);
    header.height = static_cast<uint32_t>(picture->h);
    header.words = words.size();
    header.checksum = Checksum(header.width, header.height, words.data(), words.size());

    // Unique among the processes and pictures writing at once; renamed over the file when whole.
    static std::atomic<uint64_t> written{0};
    const std::filesystem::path path = FileFor(kind, recipe);
    std::filesystem::path temporary = path;
    // The temporary file lies beside its target, since a rename replaces a file in one step only
    // within one file system.
    temporary += ".tmp." + std::to_string(getpid()) + "." + std::to_string(++written);
    File file(std::fopen(temporary.c_str(), "wb"));
    if (!file) {
        return false;
    }
    bool ok = std::fwrite(&header, sizeof header, 1, file.get()) == 1 &&
              std::fwrite(words.data(), sizeof(uint32_t), words.size(), file.get()) == words.size();
    // Buffered data may fail to reach the disk only at closing, so the result of fclose counts
    // too. It stands before ok so that the file is closed even after a failed write, and release
    // keeps the pointer from closing it again.
    ok = std::fclose(file.release()) == 0 && ok;
    if (ok) {
        std::filesystem::rename(temporary, path, ec);
        ok = !ec;
    }
    if (!ok) {
        std::filesystem::remove(temporary, ec);
    }
    return ok;
}

void PictureCache::TrimOnce() {
    if (trimmed_) {
        return;
    }
    // Set before the work, so the folder is scanned once per cache object even when the scan fails
    // or finds nothing to remove.
    trimmed_ = true;
    struct Kept {
        std::filesystem::path path;
        std::filesystem::file_time_type used;
        uintmax_t bytes;
    };
    std::vector<Kept> kept;
    uintmax_t total = 0;
    std::error_code ec;
    // A missing folder sets ec and leaves the list empty, so nothing is removed. Every regular
    // file counts, including temporary files left by an interrupted write.
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code entryError;
        if (!it->is_regular_file(entryError)) {
            continue;
        }
        const uintmax_t bytes = it->file_size(entryError);
        const auto used = it->last_write_time(entryError);
        if (!entryError) {
            kept.push_back({it->path(), used, bytes});
            total += bytes;
        }
    }
    if (total <= budget_) {
        return;
    }
    std::sort(kept.begin(), kept.end(),
              [](const Kept& a, const Kept& b) { return a.used < b.used; });
    // Down to three quarters, so that the next few pictures do not trim again at once.
    for (const Kept& k : kept) {
        // For the default budget of 32 MiB, removal starts above 32 MiB and stops at 24 MiB.
        // Dividing first keeps the product from overflowing.
        if (total <= budget_ / 4 * 3) {
            break;
        }
        // A file that could not be removed still counts, so the loop goes on to the next oldest.
        if (std::filesystem::remove(k.path, ec)) {
            total -= k.bytes;
        }
    }
}

}  // namespace platform
