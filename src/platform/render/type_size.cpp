/*
 * Makes the asset store able to load steps of the type scale, each from one JSON record that is
 * checked before an asset is built.
 */
#include "platform/render/type_size.h"

#include "platform/render/asset_file.h"

namespace platform {

void TypeSize::Data::Describe(RecordBuilder<Data>& r) {
    r.Field("FontSize", &Data::FontSize);
}

void RegisterTypeSizeKind(Assets& assets) {
    assets.RegisterKind(
        std::string(TypeSize::kKind),
        [](Assets& all, std::string_view name, std::string& error) -> std::unique_ptr<Asset> {
            TypeSize::Data data;
            if (!LoadRecordFile(all, "type", name, data, error)) {
                return nullptr;
            }
            // Negated so that NaN, which compares false with everything, is refused along with 0
            // and negative sizes.
            if (!(data.FontSize > 0)) {
                error = "type/" + std::string(name) + ".json: FontSize must be above 0";
                return nullptr;
            }
            return std::make_unique<TypeSize>(std::string(name), data);
        });
}

}  // namespace platform
