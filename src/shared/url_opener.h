#pragma once

#include <string>
#include <string_view>

#include "platform/core/reflection.h"
#include "platform/services/app_services.h"

// Opens a link with the device's handler for it; bound to the link buttons of the scenes. When
// nothing on the device opens it, the player is told with the notice kUnopenedNotice, whose
// detail is the address (or the document's path), so it can be opened some other way.
class UrlOpener : public platform::Component {
    PLATFORM_COMPONENT(UrlOpener);

    static constexpr std::string_view kUnopenedNotice = "notice_link_unopened";

    void OpenLink(std::string url);

    // Only web and mail links leave the game: a handler given "file:", a program's scheme or an
    // argument that starts with "-" could do far more than show a page.
    static bool IsOpenableLink(std::string_view url);

  private:
    void TellIfUnopened(const platform::HandlerOutcome& outcome, std::string where);
};
