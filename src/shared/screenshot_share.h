#pragma once

#include <string>

namespace platform {
class Runtime;
}
class LanguageBroker;

// Both games' end screens share the screen as it shows: "shared img.png" in the cache folder,
// handed to the share sheet with a subject and a text. Call it once the frame is drawn (from a
// sequence waiting for the end of the frame); a failure is one error line and nothing shared.
// The subject and the text may be keys of the language tables: with a broker they are shared in
// the player's language.
void ShareScreenshot(platform::Runtime& runtime, LanguageBroker* language,
                     const std::string& subject, const std::string& text);
