/*
 * Reads scene and template files as JSON and turns them into trees of objects and components. A
 * file is first parsed into a SceneFile, and errors at that stage end the load before a builder is
 * made. SceneBuilder then grows the tree under an inactive holder and puts component fields aside
 * until Finish, when the objects they may refer to exist. A template takes the same path but ends
 * as an asset; naming it in a file copies its root, structure first and field values second, and
 * the file's own entries then adjust that copy. Faults are collected with their place, so one load
 * can report several.
 */
#include "platform/core/scene_file.h"

#include <fstream>
#include <sstream>
#include <unordered_set>

#include "platform/core/assets.h"
#include "platform/core/binding.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"

namespace platform {

// The place is left out when empty, as for a file that cannot be opened, so the text never holds
// two separators in a row.
std::string LoadError::ToString() const {
    std::string text = file;
    if (!place.empty()) {
        text += ": " + place;
    }
    return text + ": " + message;
}

// Puts a line break between errors but none after the last; an empty list gives an empty text.
std::string JoinErrors(const std::vector<LoadError>& errors) {
    std::string text;
    for (const LoadError& e : errors) {
        text += (text.empty() ? "" : "\n") + e.ToString();
    }
    return text;
}

std::string ParseErrorPlace(std::string_view text, const nlohmann::json::parse_error& error) {
    size_t line = 1, column = 1;
    // Written as i + 1 < byte because byte - 1 would wrap round for a byte of 0. The second test
    // keeps the index inside the text when the error lies at its end.
    for (size_t i = 0; i + 1 < error.byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Keeps what follows the last ": " of the library's message. Only a message without one is cut
// after its bracketed id instead, and a message with neither is returned whole.
std::string ParseErrorMessage(const nlohmann::json::exception& error) {
    std::string message = error.what();
    if (const size_t colon = message.rfind(": "); colon != std::string::npos) {
        message = message.substr(colon + 2);
    } else if (const size_t id = message.find("] "); id != std::string::npos) {
        message =
            message.substr(id + 2);  // "[json.exception.out_of_range.406] number overflow ..."
    }
    return message;
}

// Does not throw on a missing file or bad JSON: the fault goes into errors and json stays null, so
// callers must look at ok() first.
SceneFile ReadJsonFile(const std::filesystem::path& path, std::string label) {
    SceneFile file;
    file.label = std::move(label);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        file.errors.push_back({file.label, "", "cannot be read (no such file?)"});
        return file;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    // The text is kept in a string of its own because ParseErrorPlace has to walk it again to turn
    // a byte offset into a line and column.
    const std::string text = buffer.str();
    try {
        file.json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        file.errors.push_back(
            {file.label, ParseErrorPlace(text, e), "not valid JSON: " + ParseErrorMessage(e)});
    } catch (const nlohmann::json::exception& e) {
        // A number too large for any double ("1e400") is refused by the reader itself.
        file.errors.push_back({file.label, "", "not valid JSON: " + ParseErrorMessage(e)});
    }
    return file;
}

SceneFile ReadSceneFile(const std::filesystem::path& assetRoot, std::string_view name) {
    const std::string label = "scenes/" + std::string(name) + ".json";
    // An empty name, or one with a slash or "..", gets the same answer as a missing scene, before
    // the file system is asked.
    if (name.empty() || name.find('/') != std::string_view::npos ||
        name.find("..") != std::string_view::npos) {
        SceneFile file;
        file.label = label;
        file.errors.push_back({label, "", "no scene is named \"" + std::string(name) + "\""});
        return file;
    }
    const std::filesystem::path path = assetRoot / label;
    // With an error code, is_regular_file returns false on a failure instead of throwing, so an
    // unreadable path also ends as "no scene is named".
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        SceneFile file;
        file.label = label;
        file.errors.push_back({label, "", "no scene is named \"" + std::string(name) + "\""});
        return file;
    }
    return ReadJsonFile(path, label);
}

// Builds objects from the JSON of one file in three phases: create every object and component,
// set every field (references can then point anywhere in the file), check every binding.
class SceneBuilder final : public LoadContext {
  public:
    // Runtime and file are kept by reference, and the pending entries point into the file's JSON,
    // so both must outlive the builder.
    SceneBuilder(Runtime& runtime, const SceneFile& file) : runtime_(runtime), file_(file) {
        holder_ = std::make_unique<Object>(runtime, "");
        holder_->isSceneRoot_ = true;
        holder_->activeSelf_ = false;  // nothing built wakes before it is placed
    }

    BuiltObjects BuildSceneFile() {
        // The JSON is const, and operator[] on a const object must not be given a missing key.
        // That is why contains comes before each lookup here and in the methods below.
        const nlohmann::json& json = file_.json;
        if (!json.is_object() || !json.contains("objects") || !json["objects"].is_array()) {
            Error("a scene file is an object with a list \"objects\"");
            return Finish();
        }
        PlaceScope place(*this, "objects");
        const auto& objects = json["objects"];
        // An entry that fails is reported and skipped while its siblings are still built. The
        // index becomes part of the place, so a fault in the third object is found under
        // "objects", "2".
        for (size_t i = 0; i < objects.size(); ++i) {
            PlaceScope item(*this, std::to_string(i));
            CreateObject(objects[i], holder_.get());
        }
        return Finish();
    }

    BuiltObjects BuildTemplateFile() {
        const nlohmann::json& json = file_.json;
        if (!json.is_object() || !json.contains("object") || !json["object"].is_object()) {
            Error("a template file is an object with one \"object\"");
            return Finish();
        }
        PlaceScope place(*this, "object");
        CreateObject(json["object"], holder_.get());
        return Finish();
    }

    // Copies the tree's structure and the basic properties, but not the components' reflected
    // fields. Those may refer to objects further on in the tree that have no copy yet, so the
    // pairs are recorded in map and CopyFields follows once the tree is complete. Recurses once
    // per level of children.
    static std::unique_ptr<Object> Copy(Runtime& runtime, const Object& original, CopyMap& map) {
        auto copy = std::make_unique<Object>(runtime, original.name_);
        copy->tag_ = original.tag_;
        copy->activeSelf_ = original.activeSelf_;
        copy->localPosition_ = original.localPosition_;
        copy->localScale_ = original.localScale_;
        copy->localRotation_ = original.localRotation_;
        map.objects.emplace_back(&original, copy.get());
        copy->components_.reserve(original.components_.size());
        for (const auto& c : original.components_) {
            std::unique_ptr<Component> component = c->classInfo().create();
            component->object_ = copy.get();
            component->class_ = &c->classInfo();
            // The enabled flag is not handled through the reflected fields, here or in LoadFields,
            // so CopyFields alone would not carry it over.
            component->enabled_ = c->enabled_;
            map.components.emplace_back(c.get(), component.get());
            copy->AdoptComponent(std::move(component));
        }
        for (const auto& child : original.children_) {
            copy->AttachChild(Copy(runtime, *child, map));
        }
        return copy;
    }

    // --- LoadContext ---
    void Error(std::string message) override {
        // Only records the fault and returns, so callers must leave or carry on by themselves. The
        // place is taken at this moment, which is why where has to be right before a call.
        errors_.push_back({file_.label, Place(), std::move(message)});
    }

    // Paths that begin with "." or ".." as a step start at the object whose component is being
    // loaded; others start at the holder, that is, among the file's roots. Outside LoadFields
    // current_ is null and a relative path finds nothing. A null result has already been reported.
    Object* ResolveObject(std::string_view path) override {
        Object* found = nullptr;
        if (path == "." || path.starts_with("./") || path.starts_with("../") || path == "..") {
            found = current_ != nullptr ? current_->Find(path) : nullptr;
        } else {
            found = holder_->Find(path);
        }
        // Climbing with ".." from a root can arrive at the holder, which is scaffolding and not an
        // object of the file, so it counts as not found.
        if (found == nullptr || found == holder_.get()) {
            Error("no object at the path \"" + std::string(path) + "\"");
            return nullptr;
        }
        return found;
    }

    const Asset* ResolveAsset(std::string_view kind, std::string_view name) override {
        // An unknown kind is told apart from an unknown name, so a misspelt kind is not reported
        // as a missing asset.
        if (!runtime_.assets().HasKind(kind)) {
            Error("no kind of asset is called \"" + std::string(kind) + "\"");
            return nullptr;
        }
        std::string why;
        const Asset* asset = runtime_.assets().Find(kind, name, &why);
        if (asset == nullptr) {
            // A reason given by Find goes into the error as it stands; the general sentence is
            // used only when there is none.
            Error(why.empty()
                      ? "no " + std::string(kind) + " is named \"" + std::string(name) + "\""
                      : why);
        }
        return asset;
    }

    void CheckBindingLater(const Binding& binding) override {
        // The address is stored, not a copy, so the binding must stay where it is until Finish.
        // The place is copied because where will have moved on by then.
        bindings_.push_back({&binding, where});
    }

  private:
    // A component whose fields are still to be set. The json pointer leads into the SceneFile, and
    // place is a copy of where at the time the component was met.
    struct PendingFields {
        Component* component;
        const nlohmann::json* json;
        std::vector<std::string> place;
    };
    struct PendingBinding {
        const Binding* binding;
        std::vector<std::string> place;
    };

    // Creates one object below parent, from a template or from scratch, and hands it to Fill for
    // the rest. If it cannot be created, its whole subtree is skipped.
    void CreateObject(const nlohmann::json& json, Object* parent) {
        if (!json.is_object()) {
            Error("an object is a JSON object with at least a \"name\"");
            return;
        }
        static const char* const kKeys[] = {"name",       "tag",      "active",
                                            "position",   "scale",    "rotation",
                                            "components", "children", "template"};
        // An unknown key is an error but does not stop the object: with "positon" the fault is
        // reported and the object is still created, at its default position.
        for (const auto& [key, value] : json.items()) {
            if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys)) {
                PlaceScope place(*this, key);
                Error("an object has no property \"" + key + "\"");
            }
        }

        Object* object = nullptr;
        if (json.contains("template")) {
            PlaceScope place(*this, "template");
            const auto* tmpl = dynamic_cast<const Template*>(
                json["template"].is_string()
                    ? ResolveAsset("template", json["template"].get<std::string>())
                    : nullptr);
            if (!json["template"].is_string()) {
                Error("expected the name of a template");
            }
            // ResolveAsset or the check above has reported a missing or wrongly typed name, so
            // nothing is added here.
            if (tmpl == nullptr) {
                return;
            }
            CopyMap map;
            std::unique_ptr<Object> copy = CopyTree(runtime_, tmpl->root(), map);
            // The template's values have to be in place before the file's are read, otherwise they
            // would overwrite the adjustments. Going through map makes references within the
            // template point into this copy and not into the original.
            CopyFields(map);
            // The whole copied tree is marked, not just its root, so that Fill can also adjust
            // children at deeper levels.
            for (const auto& [original, made] : map.objects) {
                fromTemplate_.insert(made);
            }
            // The plain pointer is taken before ownership moves to the parent; the object itself
            // does not move, so it stays valid for Fill.
            object = copy.get();
            parent->AttachChild(std::move(copy));
        } else {
            // A name is required only here, since a template copy already has its root's name and
            // keeps it unless the file gives another.
            if (!json.contains("name") || !json["name"].is_string()) {
                Error("an object needs a \"name\" (a text)");
                return;
            }
            auto created = std::make_unique<Object>(runtime_, json["name"].get<std::string>());
            object = created.get();
            parent->AttachChild(std::move(created));
        }
        Fill(json, *object);
    }

    // Sets an object's properties and adds its components and children. On an object that came
    // with a template copy, a component of a class it already has sets that component's fields,
    // and a child named like one of its children sets that child, so a scene can adjust a copy.
    void Fill(const nlohmann::json& json, Object& object) {
        ReadProperties(json, object);
        // False for objects made from scratch, so two children with the same name there become two
        // objects.
        const bool adjusting = fromTemplate_.contains(&object);
        if (json.contains("components")) {
            PlaceScope place(*this, "components");
            const auto& components = json["components"];
            if (!components.is_array()) {
                Error("expected a list of components");
            } else {
                for (size_t i = 0; i < components.size(); ++i) {
                    PlaceScope item(*this, std::to_string(i));
                    CreateComponent(components[i], object, adjusting);
                }
            }
        }
        if (json.contains("children")) {
            PlaceScope place(*this, "children");
            const auto& children = json["children"];
            if (!children.is_array()) {
                Error("expected a list of objects");
            } else {
                for (size_t i = 0; i < children.size(); ++i) {
                    PlaceScope item(*this, std::to_string(i));
                    const nlohmann::json& child = children[i];
                    Object* existing = nullptr;
                    // With a template child "Lid", the entry {"name": "Lid", "active": false}
                    // switches off that Lid, while a name the copy lacks adds a new child. An
                    // entry that itself names a template is an addition even if its name matches.
                    // Children are not claimed as components are, so two entries with one name
                    // both set the same child, the later one last.
                    if (adjusting && child.is_object() && !child.contains("template") &&
                        child.contains("name") && child["name"].is_string()) {
                        existing = object.Find(child["name"].get<std::string>());
                        if (existing != nullptr && existing->parent_ != &object) {
                            existing = nullptr;  // a name with slashes is not a child
                        }
                    }
                    if (existing != nullptr) {
                        Fill(child, *existing);
                    } else {
                        CreateObject(child, &object);
                    }
                }
            }
        }
    }

    // Touches only the properties the file mentions, so a template copy keeps the others. It runs
    // while the tree is still growing, which works because none of these values refers to another
    // object.
    void ReadProperties(const nlohmann::json& json, Object& object) {
        if (json.contains("name")) {
            PlaceScope place(*this, "name");
            FieldTraits<std::string>::Load(object.name_, json["name"], *this);
        }
        if (json.contains("tag")) {
            PlaceScope place(*this, "tag");
            FieldTraits<std::string>::Load(object.tag_, json["tag"], *this);
        }
        if (json.contains("active")) {
            PlaceScope place(*this, "active");
            FieldTraits<bool>::Load(object.activeSelf_, json["active"], *this);
        }
        if (json.contains("position")) {
            PlaceScope place(*this, "position");
            FieldTraits<Vec3>::Load(object.localPosition_, json["position"], *this);
        }
        if (json.contains("scale")) {
            PlaceScope place(*this, "scale");
            Vec3 scale = object.localScale_;
            FieldTraits<Vec3>::Load(scale, json["scale"], *this);
            // A list of two numbers such as [2, 3] ends with a z of 1, whatever Load did with z,
            // so flat scenes need not spell it out.
            if (json["scale"].is_array() && json["scale"].size() == 2) {
                scale.z = 1;
            }
            object.localScale_ = scale;
        }
        if (json.contains("rotation")) {
            PlaceScope place(*this, "rotation");
            FieldTraits<float>::Load(object.localRotation_, json["rotation"], *this);
        }
    }

    // Settles which component an entry means and queues its fields; the values themselves are read
    // in LoadFields.
    void CreateComponent(const nlohmann::json& json, Object& object, bool adjusting) {
        if (!json.is_object() || !json.contains("type") || !json["type"].is_string()) {
            Error("a component is a JSON object with a \"type\"");
            return;
        }
        const std::string type = json["type"].get<std::string>();
        const ClassInfo* info = runtime_.classes().Find(type);
        if (info == nullptr) {
            PlaceScope place(*this, "type");
            Error("no component class is called \"" + type + "\"");
            return;
        }
        // A class can be registered without a create function, and calling an empty one would
        // throw.
        if (!info->create) {
            Error("the component class " + type + " cannot be placed in a scene");
            return;
        }
        // A template copy may carry the component already: the file then sets its fields.
        if (adjusting) {
            for (const auto& c : object.components_) {
                // Classes are compared by the address of their ClassInfo, so a derived class does
                // not match its base. Claiming stops the next entry of the same type from landing
                // on this component: if the template has two of a class, the first entry sets the
                // first and the second entry the second.
                if (&c->classInfo() == info && !claimed_.contains(c.get())) {
                    claimed_.insert(c.get());
                    pending_.push_back({c.get(), &json, where});
                    return;
                }
            }
        }
        Component* component = nullptr;
        std::unique_ptr<Component> made = info->create();
        // The owner and class are set before the object adopts the component, in the same order as
        // in Copy.
        made->object_ = &object;
        made->class_ = info;
        component = made.get();
        object.AdoptComponent(std::move(made));
        pending_.push_back({component, &json, where});
    }

    // Runs after the tree is complete and swaps in the place saved with the component, so errors
    // name the component's entry and not wherever the builder has got to. The old place is put
    // back at the end.
    void LoadFields(const PendingFields& pending) {
        std::vector<std::string> saved = std::exchange(where, pending.place);
        current_ = &pending.component->object();
        const ClassInfo& info = pending.component->classInfo();
        // nlohmann::json keeps keys sorted, so fields are set in that order and not as written in
        // the file. One bad field does not stop the others.
        for (const auto& [key, value] : pending.json->items()) {
            if (key == "type") {
                continue;
            }
            PlaceScope field(*this, key);
            // Taken before the field lookup, so a reflected field called "enabled" could not be
            // set from a file.
            if (key == "enabled") {
                FieldTraits<bool>::Load(pending.component->enabled_, value, *this);
                continue;
            }
            const ClassInfo* owner = nullptr;
            const FieldInfo* f = info.FindField(key, &owner);
            if (f == nullptr) {
                Error(info.name + " has no field \"" + key + "\"");
                continue;
            }
            // The field belongs to owner, which need not be the component's own class, so the
            // address is taken from owner's view of the component.
            f->load(f->address(owner->self(*pending.component)), value, *this);
        }
        // From here on a relative path has no starting point again.
        current_ = nullptr;
        where = std::move(saved);
    }

    // Ends the build and may run only once, since it moves the holder and the errors out. Bindings
    // come second because loading the fields is what queues them. The holder is returned even when
    // there are errors, so a holder alone does not mean success.
    BuiltObjects Finish() {
        for (const PendingFields& p : pending_) {
            LoadFields(p);
        }
        for (const PendingBinding& b : bindings_) {
            std::string reason;
            if (!CheckBinding(*b.binding, reason)) {
                std::vector<std::string> saved = std::exchange(where, b.place);
                Error(reason);
                where = std::move(saved);
            }
        }
        BuiltObjects built;
        built.holder = std::move(holder_);
        built.errors = std::move(errors_);
        return built;
    }

    Runtime& runtime_;
    const SceneFile& file_;
    // Owns the whole tree while it is being built, so the plain pointers in the queues and sets
    // stay valid until Finish gives it away.
    std::unique_ptr<Object> holder_;
    Object* current_ = nullptr;
    std::vector<PendingFields> pending_;
    std::vector<PendingBinding> bindings_;
    std::vector<LoadError> errors_;
    std::unordered_set<const Object*> fromTemplate_;  // objects that came with a template copy
    std::unordered_set<const Component*> claimed_;    // their components the file has adjusted
};

// A file that failed to read gives a null holder and its own errors; faults found while building
// come with a holder.
BuiltObjects BuildScene(Runtime& runtime, const SceneFile& file) {
    if (!file.ok()) {
        return {nullptr, file.errors};
    }
    return SceneBuilder(runtime, file).BuildSceneFile();
}

BuiltObjects BuildTemplate(Runtime& runtime, const SceneFile& file) {
    if (!file.ok()) {
        return {nullptr, file.errors};
    }
    BuiltObjects built = SceneBuilder(runtime, file).BuildTemplateFile();
    return built;
}

std::unique_ptr<Object> CopyTree(Runtime& runtime, const Object& original, CopyMap& map) {
    std::unique_ptr<Object> copy = SceneBuilder::Copy(runtime, original, map);
    // Sorting waits until the recursion has added its last pair, so it happens once per tree and
    // not at each level.
    map.Sort();
    return copy;
}

// Needs the finished map from CopyTree, since each field's copy receives it to replace references
// to originals. The copied components are overwritten field by field, so changes made to them
// earlier are lost.
void CopyFields(const CopyMap& map) {
    for (const auto& [original, copy] : map.components) {
        Component& source = const_cast<Component&>(*original);
        original->classInfo().ForEachField([&, target = copy](const ClassInfo& owner,
                                                              const FieldInfo& field) {
            field.copy(field.address(owner.self(*target)), field.address(owner.self(source)), map);
        });
    }
}

// Loading fails as a whole if the template has any fault: the joined errors go to the caller and
// no asset is made. A template that names another one gets it through ResolveAsset while it is
// being built.
void RegisterTemplateKind(Assets& assets) {
    assets.RegisterKind(
        std::string(Template::kKind),
        [](Assets& all, std::string_view name, std::string& error) -> std::unique_ptr<Asset> {
            const std::string label = "templates/" + std::string(name) + ".json";
            const auto path = all.root() / label;
            std::error_code ec;
            if (!std::filesystem::is_regular_file(path, ec)) {
                error = "no template is named \"" + std::string(name) + "\"";
                return nullptr;
            }
            // The SceneFile is a temporary that lives until this statement ends, which is long
            // enough because the builder has used its pointers into the JSON by then.
            BuiltObjects built = BuildTemplate(all.runtime(), ReadJsonFile(path, label));
            if (!built.ok()) {
                error = built.ErrorText();
                return nullptr;
            }
            // The Template takes over the whole holder, so its objects stay under an inactive
            // parent and serve only as the source of copies.
            return std::make_unique<Template>(std::string(name), std::move(built.holder));
        });
}

}  // namespace platform
