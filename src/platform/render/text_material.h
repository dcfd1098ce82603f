#pragma once

#include <string_view>

#include "platform/core/assets.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"

namespace platform {

// How a rich text label paints its glyphs, from assets/text-materials/NAME.json:
//   { "Face": "#ffffff", "Outline": "#3b2a7a", "OutlineWidth": 4,
//     "Shadow": "#00000066", "ShadowOffset": [0, -6] }
// Widths and offsets are canvas units (y up); zero width or a transparent colour turns a part off.
class TextMaterial : public Asset {
  public:
    static constexpr std::string_view kKind = "text-material";
    struct Data {
        Color Face{1, 1, 1, 1};
        Color Outline{0, 0, 0, 1};
        float OutlineWidth = 0;
        Color Shadow{0, 0, 0, 0};
        Vec2 ShadowOffset{0, 0};
        static void Describe(RecordBuilder<Data>& r);
    };
    TextMaterial(std::string name, Data data) : Asset(std::move(name)), data_(data) {}
    std::string_view kind() const override { return kKind; }
    const Data& data() const { return data_; }

  private:
    Data data_;
};

void RegisterTextMaterialKind(Assets& assets);

}  // namespace platform
