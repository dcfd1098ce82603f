#pragma once

#include <string_view>

#include "platform/core/assets.h"
#include "platform/core/reflection.h"

namespace platform {

// One step of the interface's type scale, from assets/type/NAME.json: { "FontSize": 44 } (canvas
// units). Texts name their step (`"Size": "body"`) instead of giving a number, so every screen of
// both games draws its words in the same few sizes and a step changes everywhere at once.
class TypeSize : public Asset {
  public:
    static constexpr std::string_view kKind = "type-size";
    struct Data {
        float FontSize = 40;
        static void Describe(RecordBuilder<Data>& r);
    };
    TypeSize(std::string name, Data data) : Asset(std::move(name)), data_(data) {}
    std::string_view kind() const override { return kKind; }
    float units() const { return data_.FontSize; }

  private:
    Data data_;
};

void RegisterTypeSizeKind(Assets& assets);

}  // namespace platform
