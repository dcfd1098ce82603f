#pragma once

namespace platform {

class Assets;
class ClassRegistry;

// The toolkit's component classes: layout, graphics, controls, animation.
void RegisterToolkitComponents(ClassRegistry& registry);
// The toolkit's kinds of asset: picture, font, text-material, material, animation-clip and
// animator-controller. Every runtime has them from its start.
void RegisterToolkitAssetKinds(Assets& assets);

}  // namespace platform
