#include "platform/render/asset_file.h"

#include <filesystem>

#include "platform/core/scene_file.h"

namespace platform {

namespace {

class FileContext : public LoadContext {
  public:
    FileContext(Assets& assets, std::string label) : assets_(assets), label_(std::move(label)) {}
    void Error(std::string message) override {
        errors += (errors.empty() ? "" : "\n") + label_ + ": " + Place() + ": " + message;
    }
    Object* ResolveObject(std::string_view) override {
        Error("a data file cannot refer to scene objects");
        return nullptr;
    }
    const Asset* ResolveAsset(std::string_view kind, std::string_view name) override {
        std::string why;
        const Asset* found = assets_.Find(kind, name, &why);
        if (found == nullptr) {
            Error(why);
        }
        return found;
    }
    void CheckBindingLater(const Binding&) override { Error("a data file has no bindings"); }
    std::string errors;

  private:
    Assets& assets_;
    std::string label_;
};

}  // namespace

std::optional<nlohmann::json> ReadAssetJson(Assets& assets, const std::string& label,
                                            std::string& error) {
    if (!std::filesystem::exists(assets.root() / label)) {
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
    FileContext context(assets, label);
    record.Load(target, *json, context);
    error = context.errors;
    return error.empty();
}

}  // namespace platform
