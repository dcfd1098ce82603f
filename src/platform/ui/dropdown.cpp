/*
 * Keeps a chosen index, shows its text in the caption and builds a temporary pick list from copies
 * of a template. Show creates a full-screen blocker and the list, and binds their buttons to this
 * component by operation name, so a tap on an item arrives at Pick and a tap outside at Hide. Hide
 * destroys both objects and forgets the item pointers. A non-null list_ is what marks the list as
 * open.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace platform {

void DropdownOption::Describe(RecordBuilder<DropdownOption>& r) {
    r.Field("Text", &DropdownOption::Text);
    r.Field("Picture", &DropdownOption::Picture);
}

void Dropdown::Describe(ClassBuilder<Dropdown>& c) {
    c.Base<Selectable>();
    c.Field("Options", &Dropdown::Options);
    c.Field("Value", &Dropdown::Value);
    c.Field("CaptionText", &Dropdown::CaptionText);
    c.Field("Template", &Dropdown::Template);
    c.Field("OnValueChanged", &Dropdown::OnValueChanged);
    c.Operation("SetValue", &Dropdown::SetValue);
    c.Operation("GetValue", &Dropdown::GetValue);
    c.Operation("Show", &Dropdown::Show);
    c.Operation("Hide", &Dropdown::Hide);
    c.Operation("Pick", &Dropdown::Pick);
}

void Dropdown::Start() {
    ShowCaption();
}

void Dropdown::OnDisable() {
    // The blocker hangs under the root canvas and the list beside the template, so neither need be
    // below this object. They have to be removed explicitly.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::ShowCaption() {
    // Value is a plain field and may lie outside the options; the caption then keeps the text it
    // has.
    if (CaptionText != nullptr && Value >= 0 && Value < static_cast<int>(Options.size())) {
        CaptionText->Content = Options[static_cast<size_t>(Value)].Text;
    }
}

void Dropdown::SetValue(int value) {
    if (Options.empty()) {
        return;
    }
    // With three options, 7 becomes 2 and -1 becomes 0. The empty case has to return earlier,
    // because std::clamp needs an upper bound that is not below the lower one.
    value = std::clamp(value, 0, static_cast<int>(Options.size()) - 1);
    // Setting the current index again refreshes the caption but runs no bindings, so a binding
    // that writes the same value back does not loop.
    if (value == Value) {
        ShowCaption();
        return;
    }
    Value = value;
    ShowCaption();
    InvokeAll(OnValueChanged, Value);
}

void Dropdown::Pick(int index) {
    // An index out of range is dropped, not clamped, but the list closes all the same. For a valid
    // one the bindings run while the list is still open.
    if (index >= 0 && index < static_cast<int>(Options.size())) {
        SetValue(index);
    }
    Hide();
}

Object* Dropdown::ItemObject(int index) const {
    return index >= 0 && index < static_cast<int>(items_.size())
               ? items_[static_cast<size_t>(index)]
               : nullptr;
}

void Dropdown::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable()) {
        return;
    }
    expanded() ? Hide() : Show();
}

void Dropdown::Show() {
    if (list_ != nullptr || Template == nullptr || !isActiveAndEnabled()) {
        return;
    }
    Canvas* root = nullptr;
    // The walk goes on past the first canvas it meets, so root ends up as the outermost one and
    // the blocker can span all of it.
    for (Object* o = &object(); o != nullptr; o = o->parent()) {
        if (Canvas* c = o->GetComponent<Canvas>()) {
            root = c;
        }
    }
    if (root == nullptr) {
        return;
    }
    Runtime& rt = runtime();

    // The blocker sits over the whole screen, just below the list: a tap outside closes.
    blocker_ = rt.CreateObject("Blocker", &root->object());
    auto* blockerCanvas = blocker_->AddComponent<Canvas>();
    blockerCanvas->OverrideSorting = true;
    blockerCanvas->SortingLayer = root->SortingLayer;
    // One below the 30000 given to a list without a Canvas. A template that brings its own Canvas
    // keeps its sorting order, which must be above 29999 to draw over the blocker.
    blockerCanvas->SortingOrder = 29999;
    auto* blockerRect = blocker_->AddComponent<RectTransform>();
    blockerRect->SetAnchors({0, 0}, {1, 1});
    blockerRect->SetOffsets({0, 0}, {0, 0});
    // Alpha 0 makes it invisible, while RaycastTarget keeps its default of true, so taps still
    // land on it.
    blocker_->AddComponent<Image>()->Color = {0, 0, 0, 0};
    auto* blockerButton = blocker_->AddComponent<Button>();
    blockerButton->Transition = "None";
    blockerButton->OnClick = {Binding{&object(), "Dropdown", "Hide", {}, false}};

    list_ = rt.Instantiate(*Template, Template->parent());
    // Named apart from the hidden template, so a path finds the open list.
    list_->SetName("Dropdown List");
    Canvas* listCanvas = list_->GetComponent<Canvas>();
    if (listCanvas == nullptr) {
        listCanvas = list_->AddComponent<Canvas>();
        listCanvas->SortingOrder = 30000;
    }
    listCanvas->OverrideSorting = true;
    listCanvas->SortingLayer = root->SortingLayer;

    Object* prototype = list_->Find("Item");
    if (prototype != nullptr) {
        for (size_t i = 0; i < Options.size(); ++i) {
            Object* item = rt.Instantiate(*prototype, prototype->parent());
            item->SetName("Item " + std::to_string(i));
            if (Text* label = item->GetComponentInChildren<Text>(true)) {
                label->Content = Options[i].Text;
            }
            if (Image* icon = item->GetComponentInChildren<Image>(true);
                icon && Options[i].Picture) {
                icon->Picture = Options[i].Picture;
            }
            if (auto* button = item->GetComponent<Button>()) {
                button->OnClick = {
                    Binding{&object(), "Dropdown", "Pick", static_cast<int>(i), false}};
            }
            if (auto* check = item->GetComponent<Toggle>()) {
                check->IsOn = static_cast<int>(i) == Value;
            }
            if (Object* mark = item->Find("Mark")) {
                mark->SetActive(static_cast<int>(i) == Value);
            }
            // Items are added in option order, so an item's place here is its option's index, as
            // ItemObject expects.
            items_.push_back(item);
        }
        // Hidden once the copies are made, so that the pattern does not show as an extra item. Its
        // rectangle is still read below.
        prototype->SetActive(false);
        // The list is as tall as its items: padding, items and the spacing between them.
        auto* listRect = list_->GetComponent<RectTransform>();
        auto* itemRect = prototype->GetComponent<RectTransform>();
        if (listRect != nullptr && itemRect != nullptr) {
            // The difference of the offsets is the full height only where both vertical anchors
            // coincide.
            const float itemHeight = itemRect->OffsetMax.y - itemRect->OffsetMin.y;
            float height = itemHeight * static_cast<float>(Options.size());
            if (auto* group = list_->GetComponent<LayoutGroup>()) {
                // Four items of 60 with padding 10 and 10 and spacing 5 need 240 + 20 + 15 = 275.
                // The max keeps the unsigned subtraction from wrapping when there are no options.
                height +=
                    group->Padding.Top + group->Padding.Bottom +
                    group->Spacing * static_cast<float>(std::max<size_t>(Options.size(), 1) - 1);
            }
            // It grows away from its pivot's edge: down from the top, or up from the bottom for
            // a list that opens above its control and so stays inside the panel around it.
            if (listRect->Pivot.y < 0.5f) {
                listRect->SetOffsets(listRect->OffsetMin,
                                     {listRect->OffsetMax.x, listRect->OffsetMin.y + height});
            } else {
                listRect->SetOffsets({listRect->OffsetMin.x, listRect->OffsetMax.y - height},
                                     listRect->OffsetMax);
            }
        }
    }
    // Comes last, when the items, the mark and the height are already set.
    list_->SetActive(true);
}

void Dropdown::Hide() {
    if (list_ != nullptr) {
        runtime().Destroy(list_);
    }
    if (blocker_ != nullptr) {
        runtime().Destroy(blocker_);
    }
    // Cleared pointers make a second Hide harmless, such as the one from OnDisable after a pick.
    list_ = blocker_ = nullptr;
    items_.clear();
}

}  // namespace platform
