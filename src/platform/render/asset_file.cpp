/*
 * Fills a described record from a JSON file under the assets root. LoadRecordFile gets the parsed
 * JSON from ReadAssetJson, then runs the record's loader with a DataFileContext, which resolves
 * asset names and gathers faults as text. That text doubles as the success flag: empty means the
 * load went well.
 */
#include "platform/render/asset_file.h"

#include <filesystem>

#include "platform/core/scene_file.h"

namespace platform {

void DataFileContext::Error(std::string message) {
    const std::string place = Place();
    // With label "fonts/a.json" and place "/size", the message "bad" becomes "fonts/a.json: /size:
    // bad"; a newline goes only between faults.
    errors_ += (errors_.empty() ? "" : "\n") + label_ + ": " + (place.empty() ? "" : place + ": ") +
               message;
}

Object* DataFileContext::ResolveObject(std::string_view) {
    Error("a data file cannot refer to scene objects");
    return nullptr;
}

const Asset* DataFileContext::ResolveAsset(std::string_view kind, std::string_view name) {
    std::string why;
    const Asset* found = assets_.Find(kind, name, &why);
    if (found == nullptr) {
        Error(why);
    }
    return found;
}

void DataFileContext::CheckBindingLater(const Binding&) {
    Error("a data file has no bindings");
}

std::optional<nlohmann::json> ReadAssetJson(Assets& assets, const std::string& label,
                                            std::string& error) {
    std::error_code ec;
    // The error code overload makes a failed lookup count as a missing file instead of throwing.
    if (!std::filesystem::is_regular_file(assets.root() / label, ec)) {
        error = "there is no " + label;
        return std::nullopt;
    }
    SceneFile file = ReadJsonFile(assets.root() / label, label);
    if (!file.ok()) {
        error = file.ErrorText();
        return std::nullopt;
    }
    return std::move(file.json);
}

bool LoadRecordFile(Assets& assets, std::string_view folder, std::string_view name,
                    const RecordInfo& record, void* target, std::string& error) {
    const std::string label = std::string(folder) + "/" + std::string(name) + ".json";
    const std::optional<nlohmann::json> json = ReadAssetJson(assets, label, error);
    if (!json) {
        return false;
    }
    if (!json->is_object()) {
        error = label + ": expected a JSON object of fields";
        return false;
    }
    DataFileContext context(assets, label);
    record.Load(target, *json, context);
    // Replaces the caller's text even on success, when it becomes empty; on failure, fields
    // already loaded into target are not rolled back here.
    error = context.errors();
    return context.ok();
}

}  // namespace platform
