#pragma once

#include <string>
#include <vector>

#include "platform/core/binding.h"
#include "platform/render/picture.h"
#include "platform/ui/selectable.h"

namespace platform {

class Text;

struct DropdownOption {
    std::string Text;
    const ::platform::Picture* Picture = nullptr;
    static void Describe(RecordBuilder<DropdownOption>& r);
};

// A choice among options: the caption shows the chosen one; a tap opens a list to pick from, which
// closes on a pick or on a tap anywhere else. OnValueChanged bindings receive the new index.
//
// The list's looks are the scene's: Template is a hidden object (usually a child) holding the
// list panel, with a child named "Item" that has a Button and a Text (and optionally a child named
// "Mark", shown on the current option's copy only). The list is as tall as its items, growing
// down from its top, or up from its bottom when its pivot is at the bottom (a list that opens
// above its control). Opening copies the template next to it, one item per option, in a canvas of
// its own above everything (its own Canvas component, or one added with sorting order 30000), and
// covers the rest of the screen with a transparent blocker that closes the list.
class Dropdown : public Selectable {
    PLATFORM_COMPONENT(Dropdown);

    std::vector<DropdownOption> Options;
    int Value = 0;
    Text* CaptionText = nullptr;
    Object* Template = nullptr;
    std::vector<Binding> OnValueChanged;

    void SetValue(int value);
    int GetValue() { return Value; }
    void Show();
    void Hide();
    // The option at an index was picked in the list.
    void Pick(int index);
    bool expanded() const { return list_ != nullptr; }
    // The list's copies, for tests and the console: item i of the open list, or null.
    Object* ItemObject(int index) const;

    void Start() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEvent& event) override;

  private:
    void ShowCaption();
    Object* list_ = nullptr;
    Object* blocker_ = nullptr;
    std::vector<Object*> items_;
};

}  // namespace platform
