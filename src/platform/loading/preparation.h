#pragma once

// Preparing assets away from the frame thread. A kind of asset may register a preparer: a pure
// function that does the slow part of making one of its assets (reading and parsing a file,
// decoding a picture, synthesising a sound) on the background loader's worker thread. What it
// returns is turned into the asset on the frame thread when the load activates.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/assets.h"

namespace platform {

class ClassRegistry;

struct AssetRef {
    std::string kind;  // empty: a name whose kind is not known, offered to every preparer
    std::string name;
    bool operator==(const AssetRef&) const = default;
};

// The worker's part of one asset, waiting for the frame thread.
class PreparedAsset {
  public:
    virtual ~PreparedAsset() = default;
    // Makes the asset on the frame thread; nullptr leaves it to the kind's own loader, which
    // then reports whatever is wrong with it as a scene that names it is built.
    virtual std::unique_ptr<Asset> Make(Assets& assets) = 0;
    // Assets this one names (a template's sounds and pictures), prepared in turn and made first.
    std::vector<AssetRef> references;
};

// What a preparer may read on the worker: the asset folder and the component classes (which do
// not change once the program runs).
struct PrepareContext {
    const std::filesystem::path& assetRoot;
    const ClassRegistry& classes;
};

// Runs on the worker: must touch no runtime state. Returns nullptr for a name that is not one of
// its kind's files (names of unknown kind are offered to every preparer) or that cannot be read.
using Preparer = std::function<std::unique_ptr<PreparedAsset>(const PrepareContext& context,
                                                              std::string_view name)>;

// Process-wide, like the code of the kinds themselves; registering a kind again replaces it.
void RegisterPreparer(std::string kind, Preparer preparer);
// The preparer of a kind, or an empty function.
Preparer FindPreparer(std::string_view kind);
std::vector<std::string> PreparableKinds();

// Every asset a scene or template file names: "template" properties, and the fields of its
// components whose class declares them as assets of a kind. Names inside lists and records, whose
// kind the reflection does not tell, come with an empty kind.
void CollectReferences(const nlohmann::json& file, const ClassRegistry& classes,
                       std::vector<AssetRef>& out);

}  // namespace platform
