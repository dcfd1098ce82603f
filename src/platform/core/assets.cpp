/*
 * Holds assets in a map of kind to name and makes missing ones through the loader registered for
 * their kind. Find looks in the map first, then checks the name, then runs the loader while the
 * key sits in loading_, so a loader that asks for its own asset gets an error instead of endless
 * recursion. The map owns the assets and callers get raw pointers, which last until Forget or an
 * Add of the same kind and name.
 */
#include "platform/core/assets.h"

#include <algorithm>

#include "platform/core/object.h"

namespace platform {

namespace {

// A name that a loader may turn into a file of its kind's folder: no folder of its own, no way out
// of the asset folder, nothing a file system refuses.
std::string WhyNotAName(std::string_view name) {
    if (name.empty()) {
        return "an empty name";
    }
    if (name.size() > Assets::kLongestName) {
        return "a name of " + std::to_string(name.size()) + " bytes (at most " +
               std::to_string(Assets::kLongestName) + ")";
    }
    for (char c : name) {
        // The cast matters where char is signed: bytes of 0x80 and above, as in UTF-8 text, would
        // be negative and pass for control characters.
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) {
            return "a name with a folder or a control character in it";
        }
    }
    if (name.find("..") != std::string_view::npos) {
        return "a name with \"..\" in it";
    }
    return {};
}

// Cuts by bytes: 40 stay whole, 41 become the first 37 plus three dots, so the result never
// exceeds 40.
std::string Shortened(std::string_view name) {
    return name.size() <= 40 ? std::string(name) : std::string(name.substr(0, 37)) + "...";
}

}  // namespace

Template::Template(std::string name, std::unique_ptr<Object> holder)
    : Asset(std::move(name)), holder_(std::move(holder)) {}

// Defined here because the header only declares Object, and deleting the holder needs the full
// type.
Template::~Template() = default;

// The holder must exist and have a first child; that child is the template's root.
const Object& Template::root() const {
    return *holder_->child(0);
}
Object& Template::root() {
    return *holder_->child(0);
}

Assets::Assets(Runtime& runtime, std::filesystem::path root)
    : runtime_(runtime), root_(std::move(root)) {}

Assets::~Assets() = default;

void Assets::RegisterKind(std::string kind, Loader loader) {
    loaders_[std::move(kind)] = std::move(loader);
}

bool Assets::HasKind(std::string_view kind) const {
    // A kind whose assets were all forgotten still counts, since Forget leaves its inner map in
    // place.
    return loaders_.contains(kind) || assets_.contains(kind);
}

const Asset* Assets::Find(std::string_view kind, std::string_view name, std::string* error) {
    // Comes before the name check, so an asset added by code is found whatever its name, even
    // without a loader.
    if (auto byKind = assets_.find(kind); byKind != assets_.end()) {
        if (auto it = byKind->second.find(name); it != byKind->second.end()) {
            return it->second.get();
        }
    }
    auto loader = loaders_.find(kind);
    std::string why;
    if (loader == loaders_.end()) {
        why = "no " + std::string(kind) + " is named \"" + std::string(name) + "\"";
    } else {
        const std::string key = std::string(kind) + "/" + std::string(name);
        if (const std::string bad = WhyNotAName(name); !bad.empty()) {
            why = "no " + std::string(kind) + " is named \"" + Shortened(name) + "\": " + bad;
        } else if (loading_.contains(key)) {
            why = "the " + std::string(kind) + " \"" + std::string(name) + "\" contains itself";
        } else {
            // If template A's loader asks for B and B's asks for A, "template/A" is still in the
            // set and the inner Find fails.
            loading_.insert(key);
            std::unique_ptr<Asset> made = loader->second(*this, name, why);
            // Removed after a failure too, so the next Find tries the loader again.
            loading_.erase(key);
            if (made != nullptr) {
                return Add(std::move(made));
            }
        }
    }
    if (error != nullptr) {
        *error = why;
    }
    return nullptr;
}

const Asset* Assets::Loaded(std::string_view kind, std::string_view name) const {
    if (auto byKind = assets_.find(kind); byKind != assets_.end()) {
        if (auto it = byKind->second.find(name); it != byKind->second.end()) {
            return it->second.get();
        }
    }
    return nullptr;
}

const Asset* Assets::Add(std::unique_ptr<Asset> asset) {
    auto& byName = assets_[std::string(asset->kind())];
    const Asset* raw = asset.get();
    // The key is read before the pointer leaves asset, because std::move is only a cast and the
    // assignment does the moving.
    byName[asset->name()] = std::move(asset);
    return raw;
}

void Assets::Forget(std::string_view kind, std::string_view name) {
    if (auto byKind = assets_.find(kind); byKind != assets_.end()) {
        if (auto it = byKind->second.find(name); it != byKind->second.end()) {
            byKind->second.erase(it);
        }
    }
}

std::vector<std::string> Assets::ListFiles(std::string_view folder,
                                           std::string_view extension) const {
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list. The extension is compared with its dot:
    // ".json" turns "menu.json" into "menu".
    for (const auto& entry : std::filesystem::directory_iterator(root_ / folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == extension) {
            names.push_back(entry.path().stem().string());
        }
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace platform
