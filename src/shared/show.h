#pragma once

// Null-safe setters for the objects a screen is configured with: an empty reference in a scene
// changes nothing instead of crashing.

#include <string>

namespace platform {
class Animator;
class Object;
class Picture;
}  // namespace platform

namespace Show {

void Shown(platform::Object* object, bool shown);
// Every text component on the holder gets the text (a rich label is a text too).
void Text(platform::Object* holder, const std::string& text);
void Picture(platform::Object* holder, const platform::Picture* picture);
// Sets an animator's trigger (a row fading in, the buttons coming back).
void Trigger(platform::Animator* animator, const char* trigger);

}  // namespace Show
