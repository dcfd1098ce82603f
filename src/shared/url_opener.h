#pragma once

#include <string>
#include <string_view>

#include "platform/core/reflection.h"

// Opens a link with the device's handler for it; bound to the link buttons of the scenes.
class UrlOpener : public platform::Component {
    PLATFORM_COMPONENT(UrlOpener);

    void OpenLink(std::string url);

    // Only web and mail links leave the game: a handler given "file:", a program's scheme or an
    // argument that starts with "-" could do far more than show a page.
    static bool IsOpenableLink(std::string_view url);
};
