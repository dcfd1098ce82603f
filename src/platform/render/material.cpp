/*
 * Loads materials by name: the fields described here are filled from the record file into a Data,
 * which the new Material copies, and a failed load returns null with the reason in error.
 */
#include "platform/render/material.h"

#include "platform/render/asset_file.h"

namespace platform {

void Material::Data::Describe(RecordBuilder<Data>& r) {
    r.Field("Picture", &Data::Picture);
    r.Field("Color", &Data::Color);
    r.Field("Additive", &Data::Additive);
}

void RegisterMaterialKind(Assets& assets) {
    assets.RegisterKind(
        std::string(Material::kKind),
        [](Assets& all, std::string_view name, std::string& error) -> std::unique_ptr<Asset> {
            Material::Data data;
            if (!LoadRecordFile(all, "materials", name, data, error)) {
                return nullptr;
            }
            return std::make_unique<Material>(std::string(name), data);
        });
}

}  // namespace platform
