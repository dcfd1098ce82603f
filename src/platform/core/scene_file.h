#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/reflection.h"

namespace platform {

class Assets;
class Object;
class Runtime;

// A fault in a scene or template file: the file, the place in it (a JSON pointer, or line and
// column for text that is not JSON) and what is wrong.
struct LoadError {
    std::string file;
    std::string place;
    std::string message;
    std::string ToString() const;
};

std::string JoinErrors(const std::vector<LoadError>& errors);

// A scene or template file, read and parsed. Reading touches no runtime state, so the background
// loader does it on its worker thread.
struct SceneFile {
    std::string label;  // the file as error messages name it: "scenes/demo.json"
    nlohmann::json json;
    std::vector<LoadError> errors;
    bool ok() const { return errors.empty(); }
    std::string ErrorText() const { return JoinErrors(errors); }
};

SceneFile ReadJsonFile(const std::filesystem::path& path, std::string label);

// Where a JSON parse error is, as an editor shows it ("line 2, column 18"), and what it says
// without the library's prefix ("syntax error while parsing ...").
std::string ParseErrorPlace(std::string_view text, const nlohmann::json::parse_error& error);
std::string ParseErrorMessage(const nlohmann::json::exception& error);
// assets/scenes/NAME.json
SceneFile ReadSceneFile(const std::filesystem::path& assetRoot, std::string_view name);

// Objects built from a file, under a hidden holder whose children are the file's roots. Nothing
// has woken yet: the caller attaches the roots where they belong.
struct BuiltObjects {
    std::unique_ptr<Object> holder;
    std::vector<LoadError> errors;
    bool ok() const { return errors.empty(); }
    std::string ErrorText() const { return JoinErrors(errors); }
};

// A scene file: { "objects": [ OBJECT, ... ] }. docs/scene-format.md describes OBJECT.
BuiltObjects BuildScene(Runtime& runtime, const SceneFile& file);
// A template file: { "object": OBJECT }.
BuiltObjects BuildTemplate(Runtime& runtime, const SceneFile& file);

// Makes "template" a kind of asset, read from assets/templates/NAME.json.
void RegisterTemplateKind(Assets& assets);

// The deep copy behind Runtime::Instantiate: the objects and components first, recording in map
// which copy stands for which original, then every field, remapped through map.
std::unique_ptr<Object> CopyTree(Runtime& runtime, const Object& original, CopyMap& map);
void CopyFields(const CopyMap& map);

}  // namespace platform
