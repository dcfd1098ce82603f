#pragma once

#include <string>

#include "platform/core/reflection.h"

namespace Halvorn {

// A static label of a scene and the key of its text in the language tables.
struct LanguagePair {
    platform::Object* textCapableObject = nullptr;
    std::string sheetKey;
    static void Describe(platform::RecordBuilder<LanguagePair>& r);
};

}  // namespace Halvorn
