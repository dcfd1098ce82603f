#pragma once

#include <string>
#include <string_view>

#include "platform/core/assets.h"
#include "platform/core/reflection.h"

namespace platform {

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
