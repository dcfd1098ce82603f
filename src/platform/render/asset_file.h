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
