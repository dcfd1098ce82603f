#pragma once

#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/render/picture.h"

// The guide's pages, one per mode, switched like tabs: opening a page closes the one open, and
// the tab button of the open page shows ActiveSprite while the others show InactiveSprite.
//
// ActiveScreen and ActiveButton are set in the scene to the first page and its button. Opening
// needs a page on record: once CloseAllScreens has closed the open page, no page opens again
// until the scene is loaded anew.
class GuideController : public platform::Component {
    PLATFORM_COMPONENT(GuideController);

    struct SpriteStates {
        const platform::Picture* ActiveSprite = nullptr;
        const platform::Picture* InactiveSprite = nullptr;
        static void Describe(platform::RecordBuilder<SpriteStates>& r);
    };

    platform::Object* EasyMode = nullptr;
    platform::Object* NormalMode = nullptr;
    platform::Object* HardMode = nullptr;
    SpriteStates Sprites;
    platform::Object* ActiveScreen = nullptr;  // the page open now
    platform::Object* ActiveButton = nullptr;  // the tab button of the open page

    // Closes the page when it is the open one, else opens it.
    void ToggleScreen(platform::Object* Screen);
    // Closes the open page and opens this one; the control just pressed becomes the open page's
    // button. Nothing happens when no page is on record or this one is open already.
    void OpenScreen(platform::Object* Screen);
    // Hides the open page and turns its button inactive; both records are cleared.
    void CloseAllScreens();
};
