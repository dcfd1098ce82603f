/*
 * Each function passes one change on to a screen object or animator and returns quietly when the
 * pointer is null, so callers need no checks of their own.
 */
#include "shared/show.h"

#include "platform/anim/animator.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Show {

void Shown(platform::Object* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

void Text(platform::Object* holder, const std::string& text) {
    if (holder == nullptr) {
        return;
    }
    for (platform::Text* shown : holder->GetComponents<platform::Text>()) {
        shown->SetText(text);
    }
}

void Picture(platform::Object* holder, const platform::Picture* picture) {
    if (holder == nullptr) {
        return;
    }
    // Unlike Text, this changes a single image, and a holder without one is left alone. A null
    // picture is passed on as it is.
    if (auto* image = holder->GetComponent<platform::Image>()) {
        image->SetPicture(picture);
    }
}

void Trigger(platform::Animator* animator, const char* trigger) {
    if (animator != nullptr) {
        animator->SetTrigger(trigger);
    }
}

}  // namespace Show
