#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/assets.h"
#include "platform/core/reflection.h"

#include <nlohmann/json.hpp>

namespace platform {

// The JSON of the asset file assets/LABEL (LABEL as error messages name it:
// "animations/x.clip.json"); nothing, with the reason in error, when it is missing or not valid
// JSON.
std::optional<nlohmann::json> ReadAssetJson(Assets& assets, const std::string& label,
                                            std::string& error);

// The context in which a data file is read: every fault is one line "LABEL: /POINTER: message",
// with the JSON pointer kept by PlaceScope. A data file refers to assets by name, never to scene
// objects or bindings.
class DataFileContext : public LoadContext {
  public:
    DataFileContext(Assets& assets, std::string label)
        : assets_(assets), label_(std::move(label)) {}
    void Error(std::string message) override;
    Object* ResolveObject(std::string_view path) override;
    const Asset* ResolveAsset(std::string_view kind, std::string_view name) override;
    void CheckBindingLater(const Binding& binding) override;

    const std::string& label() const { return label_; }
    bool ok() const { return errors_.empty(); }
    const std::string& errors() const { return errors_; }

  private:
    Assets& assets_;
    std::string label_;
    std::string errors_;
};

// Reads the member KEY of a JSON object into out when it is there, with the checks and messages
// of a field of that type in a scene file; out keeps its value when the member is absent. False
// when the member was there and wrong (the fault is reported at its place).
template <class T>
bool ReadMember(const nlohmann::json& object, std::string_view key, T& out,
                DataFileContext& context) {
    const auto member = object.find(key);
    if (member == object.end()) {
        return true;
    }
    PlaceScope place(context, std::string(key));
    const size_t before = context.errors().size();
    FieldTraits<T>::Load(out, *member, context);
    return context.errors().size() == before;
}

// Reads a data-file asset (a font, a material, an animation) whose fields are a described record,
// with the same field formats as scene files. The file is assets/FOLDER/NAME.json; false with
// every fault in error when it is missing or wrong.
bool LoadRecordFile(Assets& assets, std::string_view folder, std::string_view name,
                    const RecordInfo& record, void* target, std::string& error);

template <class R>
bool LoadRecordFile(Assets& assets, std::string_view folder, std::string_view name, R& target,
                    std::string& error) {
    return LoadRecordFile(assets, folder, name, RecordInfoOf<R>(), &target, error);
}

}  // namespace platform
