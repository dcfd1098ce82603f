/*
 * Finds the assets a scene or template file names and keeps the process-wide table of functions
 * that prepare them. The background worker calls CollectReferences on the parsed scene, then looks
 * up a preparer for each name with FindPreparer. The template preparer runs the same collection on
 * its own file and hands the result back as references, so the worker can follow nested names.
 * Objects are built later, on the frame thread, in PreparedTemplate::Make. The table is shared
 * between threads, so it is touched only with its mutex held.
 */
#include "platform/loading/preparation.h"

#include <map>
#include <mutex>
#include <set>

#include "platform/core/assets.h"
#include "platform/core/reflection.h"
#include "platform/core/scene_file.h"

namespace platform {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, Preparer, std::less<>> preparers;
};

// Built on the first call, so a registration made during static initialisation elsewhere still
// finds a constructed table.
Registry& Preparers() {
    static Registry registry;
    return registry;
}

// Field types that are values, never names of assets.
bool IsPlainType(std::string_view type) {
    static const std::set<std::string_view> kPlain = {
        "bool", "int", "float", "text", "vec2", "vec3", "color", "value", "object", "binding"};
    return kPlain.contains(type);
}

// Iterating a JSON object yields its values, not its keys: {"a": ["x", {"b": "y"}], "n": 3} adds
// "x" and "y", both with an empty kind.
void CollectStrings(const nlohmann::json& json, std::vector<AssetRef>& out) {
    if (json.is_string()) {
        out.push_back({"", json.get<std::string>()});
    } else if (json.is_array() || json.is_object()) {
        for (const auto& item : json) {
            CollectStrings(item, out);
        }
    }
}

void CollectComponent(const nlohmann::json& component, const ClassRegistry& classes,
                      std::vector<AssetRef>& out) {
    // The const operator[] of the JSON library requires the key to exist, so contains has to be
    // tested first.
    if (!component.is_object() || !component.contains("type") || !component["type"].is_string()) {
        return;
    }
    const ClassInfo* info = classes.Find(component["type"].get<std::string>());
    if (info == nullptr) {
        return;
    }
    for (const auto& [key, value] : component.items()) {
        const FieldInfo* field = key == "type" ? nullptr : info->FindField(key);
        if (field == nullptr || IsPlainType(field->typeName)) {
            continue;
        }
        // The field's declared type serves as the kind: a field of type "sprite" holding "hero"
        // gives {"sprite", "hero"}. A list holding "hero" gives {"", "hero"} through
        // CollectStrings.
        if (value.is_string() && field->typeName != "list" && field->typeName != "record") {
            out.push_back({field->typeName, value.get<std::string>()});
        } else if (!classes.Find(field->typeName)) {  // a component reference is a path
            CollectStrings(value, out);
        }
    }
}

void CollectObject(const nlohmann::json& object, const ClassRegistry& classes,
                   std::vector<AssetRef>& out) {
    if (!object.is_object()) {
        return;
    }
    if (object.contains("template") && object["template"].is_string()) {
        out.push_back({"template", object["template"].get<std::string>()});
    }
    if (object.contains("components") && object["components"].is_array()) {
        for (const auto& c : object["components"]) {
            CollectComponent(c, classes, out);
        }
    }
    if (object.contains("children") && object["children"].is_array()) {
        for (const auto& child : object["children"]) {
            CollectObject(child, classes, out);
        }
    }
}

// Templates are the core's own kind; the worker reads and parses them, the frame thread builds.
class PreparedTemplate final : public PreparedAsset {
  public:
    PreparedTemplate(std::string name, SceneFile file)
        : name_(std::move(name)), file_(std::move(file)) {}
    std::unique_ptr<Asset> Make(Assets& assets) override {
        BuiltObjects built = BuildTemplate(assets.runtime(), file_);
        // The reason for the failure is dropped here; SceneLoader::Activate skips a null asset and
        // goes on to build the scene.
        if (!built.ok()) {
            return nullptr;
        }
        return std::make_unique<Template>(name_, std::move(built.holder));
    }

  private:
    std::string name_;
    SceneFile file_;
};

}  // namespace

void RegisterPreparer(std::string kind, Preparer preparer) {
    Registry& r = Preparers();
    std::lock_guard lock(r.mutex);
    r.preparers[std::move(kind)] = std::move(preparer);
}

Preparer FindPreparer(std::string_view kind) {
    Registry& r = Preparers();
    std::lock_guard lock(r.mutex);
    if (r.preparers.empty()) {
        // The template kind belongs to every runtime, so its preparer is always there.
        r.preparers["template"] = [](const PrepareContext& context,
                                     std::string_view name) -> std::unique_ptr<PreparedAsset> {
            const std::string label = "templates/" + std::string(name) + ".json";
            const std::filesystem::path path = context.assetRoot / label;
            std::error_code ec;
            // Names of unknown kind arrive here too, so ordinary text that matches no file is
            // expected and gives nullptr quietly. With the error_code overload, a path that cannot
            // be examined counts as no file instead of throwing.
            if (name.empty() || name.find("..") != std::string_view::npos ||
                !std::filesystem::is_regular_file(path, ec)) {
                return nullptr;
            }
            SceneFile file = ReadJsonFile(path, label);
            if (!file.ok()) {
                return nullptr;
            }
            std::vector<AssetRef> references;
            // Must come before the next statement, which moves the parsed file away.
            CollectReferences(file.json, context.classes, references);
            auto prepared = std::make_unique<PreparedTemplate>(std::string(name), std::move(file));
            prepared->references = std::move(references);
            return prepared;
        };
    }
    auto it = r.preparers.find(kind);
    // Returns a copy, so the caller runs the preparer after the lock is released and a later
    // replacement does not affect it.
    return it == r.preparers.end() ? Preparer{} : it->second;
}

std::vector<std::string> PreparableKinds() {
    FindPreparer("template");  // makes sure the built-in one is there
    Registry& r = Preparers();
    // Taken only after FindPreparer has returned: it locks the same mutex, which is not recursive.
    std::lock_guard lock(r.mutex);
    std::vector<std::string> kinds;
    for (const auto& [kind, preparer] : r.preparers) {
        kinds.push_back(kind);
    }
    return kinds;
}

// Appends to out without clearing it or removing duplicates; SceneLoader::Work skips pairs of kind
// and name it has already seen.
void CollectReferences(const nlohmann::json& file, const ClassRegistry& classes,
                       std::vector<AssetRef>& out) {
    if (!file.is_object()) {
        return;
    }
    if (file.contains("objects") && file["objects"].is_array()) {
        for (const auto& object : file["objects"]) {
            CollectObject(object, classes, out);
        }
    }
    if (file.contains("object")) {
        CollectObject(file["object"], classes, out);
    }
}

}  // namespace platform
