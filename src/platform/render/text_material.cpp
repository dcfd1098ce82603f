/*
 * Loads text materials from their JSON records: the registered loader fills a Data through the
 * names bound in Describe and passes it to a new asset.
 */
#include "platform/render/text_material.h"

#include "platform/render/asset_file.h"

namespace platform {

// The strings are the keys written in the material files, so renaming one here breaks existing
// files.
void TextMaterial::Data::Describe(RecordBuilder<Data>& r) {
    r.Field("Face", &Data::Face);
    r.Field("Outline", &Data::Outline);
    r.Field("OutlineWidth", &Data::OutlineWidth);
    r.Field("Shadow", &Data::Shadow);
    r.Field("ShadowOffset", &Data::ShadowOffset);
}

void RegisterTextMaterialKind(Assets& assets) {
    assets.RegisterKind(
        std::string(TextMaterial::kKind),
        [](Assets& all, std::string_view name, std::string& error) -> std::unique_ptr<Asset> {
            TextMaterial::Data data;
            if (!LoadRecordFile(all, "text-materials", name, data, error)) {
                return nullptr;
            }
            return std::make_unique<TextMaterial>(std::string(name), data);
        });
}

}  // namespace platform
