#include "platform/ui/canvas_group.h"

#include "platform/core/object.h"

namespace platform {

void CanvasGroup::Describe(ClassBuilder<CanvasGroup>& c) {
    c.Field("Alpha", &CanvasGroup::Alpha);
    c.Field("Interactable", &CanvasGroup::Interactable);
    c.Field("BlocksRaycasts", &CanvasGroup::BlocksRaycasts);
    c.Operation("SetAlpha", &CanvasGroup::SetAlpha);
}

GroupState GroupStateOf(const Object& object) {
    GroupState state;
    for (const Object* o = &object; o != nullptr; o = o->parent()) {
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (g->enabled()) {
                state.alpha *= g->Alpha;
                state.interactable = state.interactable && g->Interactable;
                state.blocksRaycasts = state.blocksRaycasts && g->BlocksRaycasts;
            }
        }
    }
    return state;
}

}  // namespace platform
