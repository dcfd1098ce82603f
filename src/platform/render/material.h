#pragma once

#include <string_view>

#include "platform/core/assets.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/render/picture.h"

namespace platform {

// How a mesh or a particle is painted, from assets/materials/NAME.json:
//   { "Picture": "card-back", "Color": "#ffffff", "Additive": false }
// No picture paints the flat colour; additive blending brightens what is below (sparkles).
class Material : public Asset {
  public:
    static constexpr std::string_view kKind = "material";
    struct Data {
        const ::platform::Picture* Picture = nullptr;
        ::platform::Color Color{1, 1, 1, 1};
        bool Additive = false;
        static void Describe(RecordBuilder<Data>& r);
    };
    Material(std::string name, Data data) : Asset(std::move(name)), data_(data) {}
    std::string_view kind() const override { return kKind; }
    const Data& data() const { return data_; }

  private:
    Data data_;
};

void RegisterMaterialKind(Assets& assets);

}  // namespace platform
