/*
 * Builds the world that tests of the shared services run in. The constructor hands SceneWorld a
 * callback that fills the class registry, along with the label, clock start and first-frame
 * options. Its own body runs once the base is built, adds the asset kinds the runtime lacks and
 * quiets the log. Classes go in by a fixed order: the application's, then toolkit controls not yet
 * present, then the test's extras.
 */
#include "shared/game_world.h"

#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/audio/sound_clip.h"
#include "platform/core/log.h"
#include "platform/render/picture.h"
#include "platform/text/text_resource.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/text_label.h"
#include "platform/ui/toggle.h"
#include "registry/register_all.h"

namespace gametest {

namespace {

// The toolkit may not register its controls yet; the tests need them either way.
template <class T>
void AddIfMissing(platform::ClassRegistry& registry) {
    // Asking first means a class that RegisterAllComponents has already added is not added a
    // second time.
    if (registry.Find(typeid(T)) == nullptr) {
        registry.Add<T>();
    }
}

void InstallMissingKinds(platform::Assets& assets) {
    if (!assets.HasKind("text")) {
        platform::RegisterTextKind(assets);
    }
    if (!assets.HasKind("sound")) {
        platform::RegisterSoundKind(assets);
    }
    if (!assets.HasKind("animation-clip")) {
        platform::RegisterAnimationClipKind(assets);
    }
    if (!assets.HasKind("animator-controller")) {
        platform::RegisterAnimatorControllerKind(assets);
    }
    if (!assets.HasKind("picture")) {
        platform::RegisterPictureKind(assets);
    }
}

}  // namespace

GameWorld::GameWorld(const std::function<void(platform::ClassRegistry&)>& extra,
                     uint64_t clockStartMs)
    : SceneWorld(
          [&extra](platform::ClassRegistry& registry) {
              // Must come before the AddIfMissing calls, whose check sees just the classes
              // registered so far.
              RegisterAllComponents(registry);
              AddIfMissing<platform::Graphic>(registry);
              AddIfMissing<platform::Text>(registry);
              AddIfMissing<platform::TextLabel>(registry);
              AddIfMissing<platform::Image>(registry);
              AddIfMissing<platform::Selectable>(registry);
              AddIfMissing<platform::Button>(registry);
              AddIfMissing<platform::Toggle>(registry);
              AddIfMissing<platform::Slider>(registry);
              AddIfMissing<platform::Dropdown>(registry);
              AddIfMissing<platform::Animator>(registry);
              // The default extra is an empty std::function, which tests false here; calling it
              // would throw std::bad_function_call.
              if (extra) {
                  extra(registry);
              }
          },
          {.label = "game", .clockStartMs = clockStartMs, .firstFrameOnLoad = true}) {
    InstallMissingKinds(runtime().assets());
    platform::log::SetEchoToStderr(false);
    // The returned lines are dropped, so a test that reads the log does not see those written
    // during setup.
    platform::log::TakeRecent();
}

}  // namespace gametest
