#pragma once

#include <string>

#include "platform/core/event.h"
#include "platform/core/reflection.h"
#include "platform/core/sequence.h"
#include "platform/services/notices.h"

namespace platform {
class Animator;
class Object;
}  // namespace platform

// Puts the services' notices on screen (a link nothing on the device opens; where a shared
// picture was saved): the text of the notice's key in the player's language, its detail in place
// of "{}", shown on Label while Panel plays PanelState. A notice that comes while one shows takes
// its place. While a handler is watched, checks a few times a second whether it failed.
class PlayerNotice : public platform::Component {
    PLATFORM_COMPONENT(PlayerNotice);

    platform::Animator* Panel = nullptr;
    std::string PanelState = "Show";
    platform::Object* Label = nullptr;

    // The text of a notice as shown: the key's text with the detail in place of "{}" (after it,
    // on a line of its own, when the text has no place for it).
    static std::string Compose(const std::string& text, const std::string& detail);

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Posted(const platform::Notice& notice);
    void Watching();
    platform::Sequence WatchHandlers();

    platform::Event<const platform::Notice&>::Connection posted_;
    platform::Event<>::Connection watching_;
    bool checking_ = false;  // WatchHandlers runs
};
