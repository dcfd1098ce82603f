/*
 * Makes the toolkit's component classes and asset kinds known to the platform. The component entry
 * point does not load any kinds itself: it hands the registry a pointer to the second function,
 * which is given the assets to register them on. A new component class or asset kind needs its
 * line in one of the two lists.
 */
#include "platform/ui/toolkit.h"

#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/motion.h"
#include "platform/anim/motion_player.h"
#include "platform/core/assets.h"
#include "platform/core/reflection.h"
#include "platform/render/font.h"
#include "platform/render/material.h"
#include "platform/render/picture.h"
#include "platform/render/text_material.h"
#include "platform/render/type_size.h"
#include "platform/ui/back_key.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/graphic.h"
#include "platform/ui/graphic_look.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/mesh_renderer.h"
#include "platform/ui/particle_effect.h"
#include "platform/ui/press_motion.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scale_to_fit.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/shape.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/text_label.h"
#include "platform/ui/toggle.h"
#include "platform/ui/vertical_layout_group.h"

namespace platform {

void RegisterToolkitComponents(ClassRegistry& registry) {
    // Every runtime made with these classes knows pictures, fonts, materials and animations.
    registry.AddAssetKind(&RegisterToolkitAssetKinds);
    // Animations fade, tint and swap pictures of the interface's graphics.
    AnimatedLook::Set(GraphicLook());
    // Bases before the classes that derive from them.
    registry.Add<RectTransform>();
    registry.Add<Canvas>();
    registry.Add<CanvasGroup>();
    // The shared base comes ahead of the horizontal and vertical groups.
    registry.Add<LayoutGroup>();
    registry.Add<HorizontalLayoutGroup>();
    registry.Add<VerticalLayoutGroup>();
    registry.Add<GridLayoutGroup>();
    registry.Add<ScaleToFit>();
    // Shape and Text name Graphic as their base when they describe themselves, so it has to be
    // known by then.
    registry.Add<Graphic>();
    registry.Add<Image>();
    registry.Add<Shape>();
    registry.Add<Text>();
    // Two steps deep: TextLabel derives from Text, which derives from Graphic.
    registry.Add<TextLabel>();
    registry.Add<MeshRenderer>();
    registry.Add<ParticleEffect>();
    // Toggle and Slider derive from this class, so they follow it.
    registry.Add<Selectable>();
    registry.Add<Button>();
    registry.Add<Toggle>();
    registry.Add<Slider>();
    registry.Add<ScrollRect>();
    registry.Add<Dropdown>();
    registry.Add<Dialog>();
    registry.Add<BackKey>();
    // Animator belongs with the controls: a Selectable whose Transition is "Animation" sets its
    // triggers on one.
    registry.Add<Animator>();
    registry.Add<MotionPlayer>();
    registry.Add<PressMotion>();
}

// Components refer to these assets by pointer: Text to a font and a type size, TextLabel to a text
// material. A kind dropped here would leave such fields without a registered kind behind them.
void RegisterToolkitAssetKinds(Assets& assets) {
    RegisterPictureKind(assets);
    RegisterFontKind(assets);
    RegisterTextMaterialKind(assets);
    RegisterTypeSizeKind(assets);
    RegisterMaterialKind(assets);
    RegisterAnimationClipKind(assets);
    RegisterAnimatorControllerKind(assets);
    RegisterMotionKind(assets);
}

}  // namespace platform
