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
        // Walked in place: this runs for every control in every frame and must not allocate. The
        // remembered lookup tells at once the many objects that carry no group at all.
        if (o->GetComponent<CanvasGroup>() == nullptr) {
            continue;
        }
        for (size_t i = 0; i < o->componentCount(); ++i) {
            auto* g = dynamic_cast<CanvasGroup*>(o->component(i));
            if (g != nullptr && g->enabled()) {
                state.alpha *= g->Alpha;
                state.interactable = state.interactable && g->Interactable;
                state.blocksRaycasts = state.blocksRaycasts && g->BlocksRaycasts;
            }
        }
    }
    return state;
}

}  // namespace platform
